#pragma once

#include "platform/WindowSystem.h"

#include <QtGlobal>

namespace rovan {

// What an activation attempt needs of the main window and the desktop.
class ActivationHost
{
public:
    virtual ~ActivationHost() = default;
    virtual bool isMinimized() const = 0;
    virtual bool isOnTopMode() const = 0;
    virtual WindowId mainWindowId() const = 0;
    virtual bool isOwnWindow(WindowId window) const = 0;
    virtual WindowId foregroundWindow() = 0;
    // The window under the tray icon's click, and the last foreground window
    // the capture tick saw.
    virtual WindowId trayClickWindow() const = 0;
    virtual WindowId lastForegroundWindow() const = 0;
    virtual void recordForeground(WindowId window) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // Keeps the window's rectangle and does not activate it.
    virtual void setTopmost(bool on) = 0;
    // Asks the desktop to make the main window the active one.
    virtual void requestForeground() = 0;
    // Types the activation key again, without waiting; its release starts
    // the next attempt.
    virtual void resendActivationKey() = 0;
    virtual bool activationKeySet() const = 0;
};

// One activation attempt, made 100 ms after the activation key's release or
// a left click on the tray icon: brings the main window to the front, or
// minimizes it when it is in front already. A desktop that refuses is asked
// again by typing the key again, five times at most until one succeeds.
class ActivationAttempt
{
public:
    static constexpr int kMaxRetries = 5;

    explicit ActivationAttempt(ActivationHost &host) : m_host(host) {}

    enum class Outcome { Minimized, AlreadyOwn, Activated, Retrying, GaveUp };
    Outcome run();
    // Brings the main window to the front whatever is in front now, never
    // minimizing it (the screen-edge button); refusals are retried as in run().
    Outcome bringUp();
    int retries() const { return m_retries; }

private:
    ActivationHost &m_host;
    qint16 m_retries = 0;
};

} // namespace rovan
