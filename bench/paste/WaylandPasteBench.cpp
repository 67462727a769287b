// Paste benchmark on a headless sway: from the release of a click on a slot
// to the native target window having received the text, for a 1 KB and a
// 10 MB text clip, beside the same delivery done by "wl-copy" and
// "wtype -M ctrl v" in the same run, against the same target window.
#include "E2eSupport.h"
#include "Median.h"
#include "WaylandSupport.h"

#include "mainwindow/Twips.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

using namespace e2e;
using namespace rovan;

namespace {

constexpr int kRuns = 5;
// Far beyond the slowest paste seen (10 MB); a paste that has not come by
// then never comes, and the benchmark stops instead of waiting on.
constexpr int kPasteBoundMs = 60000;

int pastesOf(const WaylandTarget &target)
{
    return target.value(QStringLiteral("pastes")).toInt();
}

// Waits until the target reports one more paste; milliseconds from start,
// or nothing after the bound.
std::optional<double> waitForPaste(const WaylandTarget &target, int before, const QElapsedTimer &timer)
{
    while (pastesOf(target) <= before) {
        if (timer.elapsed() > kPasteBoundMs)
            return std::nullopt;
        QTest::qWait(2);
    }
    return timer.nsecsElapsed() / 1e6;
}

// A click near the target's corner, out from under the program's window,
// which floats over the middle of the screen.
bool focusTarget(VirtualPointer &pointer, const QRect &target)
{
    return pointer.click(target.topLeft() + QPoint(20, 20))
        && waitUntil([] { return focusedAppId() == "pastetarget"; }, 5000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VirtualPointer pointer;
    if (!pointer.start(QStringLiteral(WAYLANDPOINTER_EXECUTABLE))) {
        std::fprintf(stderr, "no virtual pointer: run through scripts/with-sway\n");
        return 1;
    }
    ProgramFolder folder;
    QDir().mkpath(folder.file("Data/Clips"));
    const QByteArray sizes[] = {QByteArray(1024, 'k'), QByteArray(10 * 1024 * 1024, 'm')};
    for (int s = 0; s < 2; ++s) {
        SnapshotWriter writer(folder.file(QStringLiteral("Data/Clips/Clip%1.img").arg(s)));
        writer.appendRecord(1, {}, sizes[s] + '\0');
        writer.finish(1);
        writeTextDescription(folder.file(QStringLiteral("Data/Clips/Clip%1.tmb").arg(s)), QStringLiteral("clip"));
    }
    RunningProgram program(folder);
    if (program.waitForLine("ready", 0, 15000).isEmpty()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    WaylandTarget target({QStringLiteral("--count")});
    if (!waitUntil([] { return focusedAppId() == "pastetarget"; }, 10000)) {
        std::fprintf(stderr, "the program or the target did not start\n");
        return 1;
    }
    const std::optional<QRect> main = settledWindowContent(QStringLiteral("io.github.rovan.Clipboard"));
    const std::optional<QRect> targetArea = settledWindowContent(QStringLiteral("pastetarget"));
    if (!main || !targetArea) {
        std::fprintf(stderr, "the compositor did not settle the windows\n");
        return 1;
    }

    std::printf("paste on Wayland: median of %d runs, click release to text received\n", kRuns);
    const char *labels[] = {"1 KB text", "10 MB text"};
    for (int s = 0; s < 2; ++s) {
        QList<double> ours, baseline;
        for (int run = 0; run < kRuns; ++run) {
            if (!focusTarget(pointer, *targetArea)) {
                std::fprintf(stderr, "the target did not take the keyboard\n");
                return 1;
            }
            pointer.moveTo(main->topLeft() + QPoint(px(36 + 252 + 1158), px(432 + 252 * s + 120)));
            pointer.press();
            int before = pastesOf(target);
            QElapsedTimer timer;
            timer.start();
            pointer.release();
            const std::optional<double> pasted = waitForPaste(target, before, timer);
            if (!pasted) {
                std::fprintf(stderr, "a click on the %s clip pasted nothing; the program said: %s\n", labels[s],
                             qPrintable(program.lines().join(QLatin1Char('|'))));
                return 1;
            }
            ours.append(*pasted);

            if (!focusTarget(pointer, *targetArea)) {
                std::fprintf(stderr, "the target did not take the keyboard\n");
                return 1;
            }
            before = pastesOf(target);
            timer.start();
            copyWithWlCopy(sizes[s]);
            e2e::run(QStringLiteral("wtype"), {"-M", "ctrl", "v", "-m", "ctrl"});
            const std::optional<double> typed = waitForPaste(target, before, timer);
            if (!typed) {
                std::fprintf(stderr, "wl-copy and wtype pasted nothing (%s)\n", labels[s]);
                return 1;
            }
            baseline.append(*typed);
        }
        const double o = median(ours), b = median(baseline);
        std::printf("  %-11s rovan-clipboard %8.1f ms   wl-copy + wtype %8.1f ms   ratio %.2f (goal: at most 1)\n",
                    labels[s], o, b, o / b);
    }
    return 0;
}
