// Paste benchmark: from the release of a click on a slot to the target
// application having received the text, for a 1 KB and a 10 MB text clip,
// beside the same delivery done by "xclip -i" and "xdotool key ctrl+v" in
// the same run, against the same target application.
#include "E2eSupport.h"
#include "Median.h"

#include "mainwindow/Twips.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace e2e;
using namespace rovan;

namespace {

// Each click size and each baseline is timed this many times, and the report gives the median of
// the runs.
constexpr int kRuns = 5;

// Reads the target's state file and returns N from its first line of the form "pastes=N" (for
// example, "pastes=3" gives mid(7) = "3", so 3). It returns -1 when the file is missing or has no
// such line, so any first count of 0 or more is already one more.
int pastesOf(const QString &state)
{
    for (const QByteArray &line : readWholeFile(state).split('\n')) {
        if (line.startsWith("pastes="))
            return line.mid(7).toInt();
    }
    return -1;
}

// Waits until the target reports one more paste; milliseconds from start.
double waitForPaste(const QString &state, int before, const QElapsedTimer &timer)
{
    // Polls every 2 ms. After 60 s it gives up but still returns the elapsed time, so a paste that
    // never came shows up as about 60000 ms rather than as a failure.
    while (pastesOf(state) <= before && timer.elapsed() < 60000)
        QTest::qWait(2);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProgramFolder folder;
    QDir().mkpath(folder.file("Data/Clips"));
    const QByteArray sizes[] = {QByteArray(1024, 'k'), QByteArray(10 * 1024 * 1024, 'm')};
    for (int s = 0; s < 2; ++s) {
        const QString data = folder.file(QStringLiteral("Data/Clips/Clip%1.img").arg(s));
        SnapshotWriter writer(data);
        // One record of format 1: the text followed by a terminating NUL. The matching textN.txt
        // file holds the same bytes without the NUL, for the xclip baseline.
        writer.appendRecord(1, {}, sizes[s] + '\0');
        writer.finish(1);
        writeTextDescription(folder.file(QStringLiteral("Data/Clips/Clip%1.tmb").arg(s)),
                             QStringLiteral("clip"));
        replaceFileContent(folder.file(QStringLiteral("text%1.txt").arg(s)), sizes[s]);
    }
    RunningProgram program(folder);
    // The value 0 means no window, which is checked together with the target's window below.
    const quint64 main = program.waitForWindow();
    const QString state = folder.file("target.state");
    QProcess target;
    target.start(QStringLiteral(PASTETARGET_EXECUTABLE), {"rovan paste target", state, "--count"});
    target.waitForStarted(5000);
    QList<quint64> windows;
    // The assignment inside the lambda keeps the last list found. Polling stops once a window with
    // that exact title and the target's pid appears, or after 10 s.
    waitUntil([&] { return !(windows = findWindows("^rovan paste target$", target.processId())).isEmpty(); },
              10000);
    if (!main || windows.isEmpty()) {
        std::fprintf(stderr, "the program or the target did not start\n");
        return 1;
    }
    const quint64 targetWindow = windows.first();
    // The program notes the target as the window the user works in.
    const int noted = program.mark();
    activate(targetWindow);
    program.waitForLine("target " + QString::number(targetWindow), noted);

    std::printf("paste: median of %d runs, click release to text received\n", kRuns);
    const char *labels[] = {"1 KB text", "10 MB text"};
    for (int s = 0; s < 2; ++s) {
        QList<double> ours, baseline;
        for (int run = 0; run < kRuns; ++run) {
            activate(targetWindow);
            // Slot s of the column: before px, y is 432 + 252·s + 120, which gives 552 for the 1
            // KB clip and 804 for the 10 MB clip.
            const QPoint at(px(36 + 252 + 1158), px(432 + 252 * s + 120));
            // The button is pressed before the timer starts, so only the release is inside the
            // timed span.
            e2e::run("xdotool", {"mousemove", "--window", QString::number(main), QString::number(at.x()),
                                 QString::number(at.y()), "mousedown", "1"});
            int before = pastesOf(state);
            QElapsedTimer timer;
            timer.start();
            e2e::run("xdotool", {"mouseup", "1"});
            ours.append(waitForPaste(state, before, timer));

            activate(targetWindow);
            before = pastesOf(state);
            timer.start();
            // Both xclip's run and the key press are inside the timed span, so the baseline
            // includes the time to set the clipboard.
            e2e::run("xclip",
                     {"-selection", "clipboard", "-i", folder.file(QStringLiteral("text%1.txt").arg(s))});
            e2e::run("xdotool", {"key", "ctrl+v"});
            baseline.append(waitForPaste(state, before, timer));
        }
        // A ratio below 1 means the click delivered faster than xclip plus xdotool.
        const double o = median(ours), b = median(baseline);
        std::printf(
            "  %-11s rovan-clipboard %8.1f ms   xclip -i + xdotool %8.1f ms   ratio %.2f (goal: at most 1)\n",
            labels[s], o, b, o / b);
    }
    target.kill();
    target.waitForFinished(2000);
    return 0;
}
