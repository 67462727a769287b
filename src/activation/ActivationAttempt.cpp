/*
 * Decides between minimizing the main window and bringing it to the front, from what the host
 * reports about the foreground window. A refused activation is retried by resending the activation
 * key. The retry count is shared by run() and bringUp(): a success resets it to zero, and once it
 * has passed kMaxRetries every later failure gives up at once.
 */
#include "ActivationAttempt.h"

namespace rovan {

ActivationAttempt::Outcome ActivationAttempt::run()
{
    const WindowId foreground = m_host.foregroundWindow();
    const WindowId main = m_host.mainWindowId();
    if (!m_host.isMinimized()) {
        // A tray click while the program was in front hides it.
        if (foreground != 0 && foreground == m_host.trayClickWindow() && m_host.lastForegroundWindow() == main) {
            m_host.minimize();
            return Outcome::Minimized;
        }
        if (m_host.isOwnWindow(foreground)) {
            // When another of the program's own windows is in front, it is left as it is; only the
            // main window in front is minimized.
            if (foreground != main)
                return Outcome::AlreadyOwn;
            m_host.minimize();
            return Outcome::Minimized;
        }
    }
    return bringUp();
}

ActivationAttempt::Outcome ActivationAttempt::bringUp()
{
    if (m_host.isMinimized())
        m_host.restore();
    // Topmost is set only for the foreground request and is dropped again unless on-top mode is
    // on.
    m_host.setTopmost(true);
    m_host.requestForeground();
    const WindowId now = m_host.foregroundWindow();
    if (!m_host.isOnTopMode())
        m_host.setTopmost(false);
    if (m_host.isOwnWindow(now)) {
        m_retries = 0;
        if (now == m_host.mainWindowId())
            m_host.recordForeground(now);
        return Outcome::Activated;
    }
    // Once given up, later failures give up at once until one succeeds.
    if (m_retries > kMaxRetries)
        return Outcome::GaveUp;
    if (++m_retries > kMaxRetries || !m_host.activationKeySet())
        return Outcome::GaveUp;
    m_host.resendActivationKey();
    return Outcome::Retrying;
}

} // namespace rovan
