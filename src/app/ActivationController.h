#pragma once

#include "activation/ActivationAttempt.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace rovan {

struct AppContext;
struct Platform;
class CapturePoller;
class EditWindow;

// The activation key: watched system-wide from start-up, and again whenever
// the setting changes. After its release ("TimerHook") one attempt brings the
// main window to the front or minimizes it.
class ActivationController : public QObject, private ActivationHost
{
    Q_OBJECT
public:
    ActivationController(AppContext &context, EditWindow &edit, Platform &platform, CapturePoller &poller);

    // Watches the key of the settings record; says once, in a message that
    // does not take the keyboard, when another program holds it.
    void configure();
    // An activation attempt from the event loop (the key's release, a tray click).
    void startAttempt();
    // The same from the screen-edge button, which only ever brings the window up.
    void startBringUp();

    std::function<bool()> onTopMode;
    std::function<void(const QString &)> notice;

signals:
    void attempted(int outcome);

private:
    bool isMinimized() const override;
    bool isOnTopMode() const override { return onTopMode && onTopMode(); }
    WindowId mainWindowId() const override;
    bool isOwnWindow(WindowId window) const override;
    WindowId foregroundWindow() override;
    WindowId trayClickWindow() const override;
    WindowId lastForegroundWindow() const override;
    void recordForeground(WindowId window) override;
    void minimize() override;
    void restore() override;
    void setTopmost(bool on) override;
    void requestForeground() override;
    void resendActivationKey() override;
    bool activationKeySet() const override;

    AppContext &m_context;
    EditWindow &m_edit;
    Platform &m_platform;
    CapturePoller &m_poller;
    ActivationAttempt m_attempt;
    QTimer m_timer; // TimerHook
    int m_reportedKey = 0;
    bool m_watching = false; // the key is grabbed: a resent key comes back here
    bool m_attempting = false;
    bool m_bringUpOnly = false; // the pending attempt never minimizes
    bool m_minimizing = false;  // minimized and not brought up since
};

} // namespace rovan
