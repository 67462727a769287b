// Capture latency on Wayland: from "wl-copy" returning (the new content is
// the compositor's selection) to both clip files complete on disk, median of
// 50 copies, beside "wl-paste --watch" running a command that stores the text
// in a file as a clip is stored (written beside, synced, renamed), in the
// same run and timed the same way. Runs on the compositor at WAYLAND_DISPLAY
// (bench/run-latency starts a headless sway with scripts/with-sway).
#include "E2eSupport.h"
#include "WaylandSupport.h"
#include "latency/CopyLatency.h"

#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace e2e;
using namespace latency;
using namespace rovan;

namespace {

// Bounded: a wl-copy that does not return leaves the copy unseen.
void wlCopy(const QByteArray &text)
{
    if (!copyWithWlCopy(text))
        std::fprintf(stderr, "wl-copy did not end in time\n");
}

QList<double> measureProgram()
{
    ProgramFolder folder;
    RunningProgram program(folder);
    if (program.waitForLine(QStringLiteral("ready"), 0, 20000).isEmpty()) {
        std::fprintf(stderr, "the program did not start\n");
        return {};
    }
    if (program.waitForLine(QStringLiteral("backend wayland"), 0, 0).isEmpty()) {
        std::fprintf(stderr, "the program did not choose its Wayland backend\n");
        return {};
    }
    return measure(wlCopy, clipStored(folder.file(QStringLiteral("Data/Clips/"))));
}

QList<double> measureWlPasteWatch()
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("seen"));
    QProcess watcher;
    watcher.start(QStringLiteral("wl-paste"),
                  {QStringLiteral("--watch"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("cat >\"$1.new\" && sync --data \"$1.new\" && mv \"$1.new\" \"$1\""),
                   QStringLiteral("sh"), output});
    auto seen = [&](const QByteArray &text) { return readWholeFile(output) == text; };
    // Ready once it stored a first copy.
    wlCopy("watch ready");
    QElapsedTimer started;
    started.start();
    while (!seen("watch ready") && started.elapsed() < kLimitMs)
        QTest::qWait(1);
    const QList<double> times = measure(wlCopy, seen);
    watcher.kill();
    watcher.waitForFinished(5000);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "no compositor: run under scripts/with-sway\n");
        return 1;
    }
    // The program must not fall back to X11 where a DISPLAY is set too.
    qputenv("ROVAN_BACKEND", "wayland");
    // A runtime folder of this user's own: the program's instance socket goes
    // there, apart from a copy on another compositor of the same socket name
    // (the compositor's folder belongs to the user it runs as). The
    // compositor is then named by its full path.
    QTemporaryDir runtime;
    qputenv("WAYLAND_DISPLAY", qgetenv("XDG_RUNTIME_DIR") + '/' + qgetenv("WAYLAND_DISPLAY"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    std::printf("capture latency on Wayland: wl-copy returned -> clip stored, %d copies\n", kCopies);
    const QList<double> ours = measureProgram();
    report("rovan-clipboard", ours);
    const QList<double> theirs = measureWlPasteWatch();
    report("wl-paste --watch", theirs);
    if (ours.size() && theirs.size())
        std::printf("  ratio to wl-paste --watch   %.2f\n", median(ours) / median(theirs));
    e2e::run(QStringLiteral("wl-copy"), {QStringLiteral("--clear")});
    return ours.isEmpty() || theirs.isEmpty() ? 1 : 0;
}
