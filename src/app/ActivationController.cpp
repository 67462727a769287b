#include "ActivationController.h"

#include "OwnWindows.h"
#include "StateReport.h"

#include "capture/CapturePoller.h"
#include "mainwindow/EditWindow.h"
#include "paste/Keystrokes.h"
#include "platform/Platform.h"
#include "settings/Startup.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace rovan {

namespace {
// The attempt runs from the event loop once the key's event is done with. A
// desktop that needs a pause before it lets a window come forward is given
// one by the retries, which go through the X server and back.
constexpr int kAttemptDelayMs = 0;
// A window asked to minimize is looked at again after this.
constexpr int kMinimizeCheckMs = 300;
// The setting's values 2..12 stand for F2..F12.
int functionKeyOf(qint16 activationKey)
{
    return activationKey >= 2 && activationKey <= 12 ? activationKey : 0;
}
} // namespace

ActivationController::ActivationController(AppContext &context, EditWindow &edit, Platform &platform,
                                           CapturePoller &poller)
    : m_context(context), m_edit(edit), m_platform(platform), m_poller(poller), m_attempt(*this)
{
    m_timer.setObjectName(QStringLiteral("TimerHook"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kAttemptDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The attempt waits for the desktop with the event loop running: a
        // key let go meanwhile starts no second attempt inside it.
        m_attempting = true;
        const ActivationAttempt::Outcome outcome =
            std::exchange(m_bringUpOnly, false) ? m_attempt.bringUp() : m_attempt.run();
        m_attempting = false;
        emit attempted(int(outcome));
    });
    m_platform.keys->onActivationKeyUp = [this] { startAttempt(); };
}

void ActivationController::startAttempt()
{
    if (!m_attempting)
        m_timer.start();
}

void ActivationController::startBringUp()
{
    if (m_attempting)
        return;
    m_bringUpOnly = true;
    m_timer.start();
}

void ActivationController::configure()
{
    const int key = functionKeyOf(m_context.settings.record().activationKey);
    const KeyHook::ActivationWatch watch = m_platform.keys->watchActivationKey(key);
    m_watching = watch == KeyHook::ActivationWatch::Watching;
    const bool taken = watch == KeyHook::ActivationWatch::Taken;
    const bool unavailable = watch == KeyHook::ActivationWatch::Unavailable && key != 0;
    if (!(taken || unavailable) || key == m_reportedKey)
        return;
    m_reportedKey = key;
    if (StateReport::enabled())
        StateReport::line(taken ? "activation key taken" : "activation key unavailable");
    if (!notice)
        return;
    if (taken)
        notice(QStringLiteral("The activation key F%1 is in use by another program, so it cannot bring up "
                              "this window. Choose another key in Options.")
                   .arg(key));
    else
        notice(QStringLiteral("This desktop does not let the program watch the activation key F%1. To bring "
                              "up this window with a key, bind the command \"rovan-clipboard --toggle\" to "
                              "it in the desktop's keyboard shortcut settings.")
                   .arg(key));
}

bool ActivationController::isMinimized() const
{
    return m_edit.isMinimized() || !m_edit.isVisible();
}

WindowId ActivationController::mainWindowId() const
{
    return m_edit.winId();
}

bool ActivationController::isOwnWindow(WindowId window) const
{
    return rovan::isOwnWindow(window);
}

WindowId ActivationController::foregroundWindow()
{
    return m_platform.windows->foregroundWindow();
}

WindowId ActivationController::trayClickWindow() const
{
    return m_poller.trayClickWindow();
}

WindowId ActivationController::lastForegroundWindow() const
{
    return m_poller.lastForegroundWindow();
}

void ActivationController::recordForeground(WindowId window)
{
    m_poller.setLastForegroundWindow(window);
}

void ActivationController::minimize()
{
    m_edit.showMinimized();
    m_minimizing = true;
    // A Wayland compositor that does not minimize (a tiling one) leaves the
    // window as it was and in front: it is hidden then, which hands the
    // keyboard back to the window the user worked in; bringing it up shows
    // it again. (An X11 window manager always minimizes.)
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QTimer::singleShot(kMinimizeCheckMs, this, [this] {
        if (m_minimizing && m_edit.isVisible() && !m_edit.isMinimized()
            && m_platform.windows->foregroundWindow() == m_edit.winId())
            m_edit.hide();
    });
}

void ActivationController::restore()
{
    m_minimizing = false;
    m_edit.showNormal();
}

void ActivationController::setTopmost(bool on)
{
    if (QWindow *handle = m_edit.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

void ActivationController::requestForeground()
{
    m_platform.windows->showNormalAndActivate(m_edit.winId());
}

void ActivationController::resendActivationKey()
{
    const int key = functionKeyOf(m_context.settings.record().activationKey);
    const ParsedKeystrokes keys = parseKeystrokes(QStringLiteral("{F%1}").arg(key));
    m_platform.keyboard->send(keys.keys, false);
}

bool ActivationController::activationKeySet() const
{
    // A key typed again that no grab catches would land in the application in front.
    return m_watching;
}

} // namespace rovan
