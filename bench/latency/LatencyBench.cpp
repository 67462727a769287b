// Capture latency benchmark: from "xclip -i" returning (the new content is on
// the clipboard) to both clip files complete on disk, median of 50 copies,
// beside the floor (a bare XFixes watcher that reads the text and stores it in
// a file, synced as a clip is) and CopyQ's copy-to-history time ("copyq read 0" showing the copy),
// all in the same run. Runs on the current display.
#include "E2eSupport.h"
#include "latency/CopyLatency.h"

#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using namespace e2e;
using namespace latency;
using namespace rovan;

namespace {

QList<double> measure(const latency::Seen &seen)
{
    return latency::measure([](const QByteArray &text) { copyWithXclip("UTF8_STRING", text); }, seen);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("capture latency: xclip -i returned -> clip stored, %d copies\n", kCopies);

    // Once as it comes, once keeping selected text as well (it watches a
    // second selection).
    auto measureProgram = [](bool keepSelections) {
        ProgramFolder folder;
        if (keepSelections)
            replaceFileContent(folder.file(QStringLiteral("MoreOptions.ini")), "[Capture]\nKeepSelectedText = true\n");
        RunningProgram program(folder);
        if (!program.waitForWindow()) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        return measure(clipStored(folder.file(QStringLiteral("Data/Clips/"))));
    };
    const QList<double> ours = measureProgram(false);
    report("rovan-clipboard", ours);
    const QList<double> withSelections = measureProgram(true);
    report("  selections kept", withSelections);

    QList<double> floor;
    {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("seen"));
        QProcess watcher;
        watcher.start(QStringLiteral(SELECTION_FLOOR_EXECUTABLE), {output});
        QElapsedTimer started;
        started.start();
        while (!QFile::exists(output + QStringLiteral(".ready")) && started.elapsed() < kLimitMs)
            QTest::qWait(1);
        floor = measure([&](const QByteArray &text) { return readWholeFile(output) == text; });
        watcher.kill();
        watcher.waitForFinished(5000);
    }
    report("floor", floor);
    if (ours.size() && floor.size())
        std::printf("  ratio to floor   %.2f (goal: at most 1.5)\n", median(ours) / median(floor));
    if (withSelections.size() && floor.size())
        std::printf("  selections kept: ratio to floor %.2f (goal: at most 1.5)\n",
                    median(withSelections) / median(floor));

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    QProcess copyq;
    copyq.setProcessEnvironment(environment);
    copyq.start(QStringLiteral("copyq"), {});
    if (!copyq.waitForStarted(5000)) {
        std::printf("  CopyQ            not installed\n");
        return 0;
    }
    auto readFirst = [&] {
        QProcess read;
        read.setProcessEnvironment(environment);
        read.start(QStringLiteral("copyq"), {QStringLiteral("read"), QStringLiteral("0")});
        read.waitForFinished(5000);
        return read.readAllStandardOutput();
    };
    // Ready once it answers.
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 15000) {
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("copyq"), {QStringLiteral("size")});
        if (probe.waitForFinished(2000) && probe.exitCode() == 0)
            break;
        QTest::qWait(100);
    }
    const QList<double> theirs = measure([&](const QByteArray &text) { return readFirst() == text; });
    report("CopyQ", theirs);
    // Asked to end in its own environment (the one it was started with), then
    // ended by force when it has not within the bound.
    QProcess quit;
    quit.setProcessEnvironment(environment);
    quit.start(QStringLiteral("copyq"), {QStringLiteral("exit")});
    if (!quit.waitForFinished(5000))
        quit.kill();
    if (!copyq.waitForFinished(5000)) {
        copyq.kill();
        copyq.waitForFinished(2000);
    }
    if (ours.size() && theirs.size())
        std::printf("  ratio to CopyQ   %.2f\n", median(ours) / median(theirs));
    return 0;
}
