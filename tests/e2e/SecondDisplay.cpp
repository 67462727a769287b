/*
 * Starts a private Xvfb server on a free display number with openbox on it, and lets code in this
 * process point its tools at that display for a while. The constructor runs startServer and then
 * startWindowManager. When either fails, it stops both processes and clears the name, so callers
 * see an empty name() next to error(). OnDisplay swaps DISPLAY and XDG_RUNTIME_DIR for its
 * lifetime and puts the old values back when destroyed. runOn uses it to probe the new server with
 * X tools while it comes up.
 */
#include "SecondDisplay.h"

#include "E2eSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace e2e {

namespace {

// A copy of this process's environment with only DISPLAY changed, handed to a child; unlike
// OnDisplay, it leaves this process's own variables alone.
QProcessEnvironment environmentFor(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

// What a tool run on the display printed; empty when it did not run.
QString runOn(const QString &display, const QString &program, const QStringList &arguments)
{
    // The runtime folder passed is the current one, so only DISPLAY really changes; both are
    // restored when `on` goes out of scope after run returns.
    OnDisplay on(display, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    return run(program, arguments);
}

// Asks the process to end, kills it after five seconds without an exit, then waits two more
// seconds to reap it; a process that is not running is left alone.
void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

} // namespace

SecondDisplay::SecondDisplay()
{
    // The window manager is started only when the server came up; the failed step has already set
    // m_error.
    if (!startServer() || !startWindowManager()) {
        stopProcess(m_windowManager);
        stopProcess(m_server);
        m_name.clear();
    }
}

SecondDisplay::~SecondDisplay()
{
    stopProcess(m_windowManager);
    stopProcess(m_server);
}

bool SecondDisplay::startServer()
{
    // A random high number that no other server holds, checked to be ours
    // by the lock file (two servers starting at once may race for one).
    for (int attempt = 0; attempt < 20; ++attempt) {
        // bounded(700) gives 0..699, so the display is :200 to :899; a draw of 0 gives ":200" and
        // "/tmp/.X200-lock".
        const int number = 200 + QRandomGenerator::global()->bounded(700);
        const QString display = QStringLiteral(":%1").arg(number);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
        if (QFile::exists(lock) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        // A test ended by its time limit leaves no server behind.
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // If Xvfb cannot be started at all, another number will not help, so the loop ends and the
        // error is reported.
        if (!m_server.waitForStarted(5000))
            break;
        // The condition also holds once the server has died, so a crashed server ends the wait
        // early; the state is checked again below.
        const bool up = QTest::qWaitFor(
            [&] {
                return m_server.state() == QProcess::NotRunning ||
                       (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
                        !runOn(display, QStringLiteral("xdpyinfo"), {}).isEmpty());
            },
            15000);
        // The lock file holds the pid of the server that won the number; a different pid means
        // another server took it, and this one is stopped before the next number is tried.
        QFile lockFile(lock);
        const bool ours = lockFile.open(QIODevice::ReadOnly) &&
                          lockFile.readAll().trimmed().toLongLong() == m_server.processId();
        if (up && ours && m_server.state() == QProcess::Running) {
            m_name = display;
            return true;
        }
        stopProcess(m_server);
    }
    m_error = QStringLiteral("a second Xvfb did not start");
    return false;
}

bool SecondDisplay::startWindowManager()
{
    // openbox is started after the server with its own environment, so only that child sees the
    // second display.
    m_windowManager.setProcessEnvironment(environmentFor(m_name));
    m_windowManager.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(
        QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), QStringLiteral(OPENBOX_RC)});
    // Waits for the root window's _NET_SUPPORTING_WM_CHECK property, which xprop reports as a
    // window id once the window manager is running; an early exit of openbox also ends the wait.
    const bool up = QTest::qWaitFor(
        [&] {
            return m_windowManager.state() == QProcess::NotRunning ||
                   runOn(m_name, QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .contains(QStringLiteral("window id"));
        },
        15000);
    if (up && m_windowManager.state() == QProcess::Running)
        return true;
    m_error = QStringLiteral("openbox did not start on the second display");
    return false;
}

// With an empty display nothing is saved and m_changed stays false, so the destructor does nothing
// either.
OnDisplay::OnDisplay(const QString &display, const QString &runtimeDir)
{
    if (display.isEmpty())
        return;
    m_changed = true;
    // The current values are kept so the destructor can put them back.
    m_display = qgetenv("DISPLAY");
    m_runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DISPLAY", display.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir.toLocal8Bit());
}

OnDisplay::~OnDisplay()
{
    if (!m_changed)
        return;
    qputenv("DISPLAY", m_display);
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir);
}

} // namespace e2e
