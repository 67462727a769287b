// Activation latency: the activation key (F12) released in another window
// until the main window is the active one, median of 20, beside
// "xdotool windowactivate" of a plain window in the same run. Runs on the
// current display; the active window is read straight from the X server.
#include "E2eSupport.h"
#include "Median.h"

#include "settings/SettingsRecord.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

// Last: Xlib's macros would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace e2e;

namespace {
constexpr int kRuns = 20;
constexpr int kLimitMs = 5000;

quint64 activeWindowNow(Display *display)
{
    const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    quint64 window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1)
        window = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return window;
}

// Milliseconds from the start of the command until the window is active; -1 when it never is.
double timeUntilActive(Display *display, quint64 window, const QStringList &xdotool)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::startDetached(QStringLiteral("xdotool"), xdotool);
    while (activeWindowNow(display) != window) {
        if (timer.elapsed() > kLimitMs)
            return -1;
        QTest::qWait(1);
    }
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    ProgramFolder folder;
    rovan::SettingsRecord settings;
    settings.activationKey = 12;
    rovan::replaceFileContent(folder.file(QStringLiteral("ClipZet.ini")), settings.toBytes());
    RunningProgram program(folder);
    const quint64 main = program.waitForWindow();
    QProcess plain;
    plain.start(QStringLiteral(KEYTARGET_EXECUTABLE), {QStringLiteral("rovan plain window"), folder.file("keys.log")});
    QList<quint64> windows;
    waitUntil([&] { return !(windows = findWindows(QStringLiteral("^rovan plain window$"))).isEmpty(); }, 10000);
    if (!main || windows.isEmpty()) {
        std::fprintf(stderr, "the windows did not appear\n");
        return 1;
    }
    const quint64 other = windows.first();
    QList<double> keyTimes;
    QList<double> activateTimes;
    for (int i = 0; i < kRuns; ++i) {
        // From the plain window to ours with the key, and back (ours minimizes).
        activate(other);
        keyTimes.append(timeUntilActive(display, main, {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("F12")}));
        program.waitForLine(QStringLiteral("activation"), program.mark() - 1, 2000);
        activateTimes.append(
            timeUntilActive(display, other, {QStringLiteral("windowactivate"), QString::number(other)}));
    }
    plain.kill();
    plain.waitForFinished(2000);
    XCloseDisplay(display);
    const double key = median(keyTimes);
    const double activateMs = median(activateTimes);
    std::printf("activation key to main window active: %.1f ms (median of %d)\n", key, kRuns);
    std::printf("xdotool windowactivate of a plain window: %.1f ms (median of %d)\n", activateMs, kRuns);
    std::printf("ratio: %.2f (goal at most 1.5)\n", key / activateMs);
    return keyTimes.contains(-1) ? 1 : 0;
}
