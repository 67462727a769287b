// Capture latency benchmark: from "xclip -i" returning (the new content is on
// the clipboard) to both clip files complete on disk, median of 50 copies,
// beside the floor (a bare XFixes watcher that reads the text and stores it in
// a file, synced as a clip is) and CopyQ's copy-to-history time ("copyq read 0" showing the copy),
// all in the same run. Runs on the current display.
#include "E2eSupport.h"

#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace e2e;
using namespace rovan;

namespace {

constexpr int kCopies = 50;
constexpr int kLimitMs = 5000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Copies each text with xclip and times until seen() holds; -1 where it never did.
QList<double> measure(const std::function<bool(const QByteArray &)> &seen)
{
    QList<double> times;
    for (int i = 0; i < kCopies; ++i) {
        const QByteArray text = "latency copy " + QByteArray::number(i);
        copyWithXclip("UTF8_STRING", text);
        QElapsedTimer timer;
        timer.start();
        while (!seen(text) && timer.elapsed() < kLimitMs)
            QTest::qWait(1);
        if (timer.elapsed() < kLimitMs)
            times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

void report(const char *label, const QList<double> &times)
{
    std::printf("  %-16s median %7.1f ms  (%lld of %d copies seen)\n", label, median(times),
                qint64(times.size()), kCopies);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("capture latency: xclip -i returned -> clip stored, %d copies\n", kCopies);

    QList<double> ours;
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        if (!program.waitForWindow()) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        const QString clips = folder.file(QStringLiteral("Data/Clips/"));
        // Both files are complete once the description names the copy: it is
        // renamed into place after the data file.
        int slot = 0;
        ours = measure([&](const QByteArray &text) {
            for (int s : {slot, qMin(slot + 1, 29), 29}) {
                const auto tail = readDescriptionTail(clips + QStringLiteral("Clip%1.tmb").arg(s));
                if (tail && tail->name == QString::fromLatin1(text)) {
                    slot = qMin(s + 1, 29);
                    return QFile::exists(clips + QStringLiteral("Clip%1.img").arg(s));
                }
            }
            return false;
        });
    }
    report("rovan-clipboard", ours);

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
    QProcess::execute(QStringLiteral("copyq"), {QStringLiteral("exit")});
    copyq.waitForFinished(5000);
    if (ours.size() && theirs.size())
        std::printf("  ratio to CopyQ   %.2f\n", median(ours) / median(theirs));
    return 0;
}
