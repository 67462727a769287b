/*
 * Declares the CaptureHost through which the capture poller reaches the main window. The on-top,
 * floating-position, in-front and edge-watch hooks are std::function members set by whoever builds
 * the host, and each override that uses one does nothing, or answers false, while that member is
 * empty.
 */
#pragma once

#include "capture/CapturePoller.h"

#include <functional>

namespace rovan {

class EditWindow;

// The capture tick's view of the main window.
class MainCaptureHost : public CaptureHost
{
public:
    explicit MainCaptureHost(EditWindow &edit);

    bool isMinimized() const override;
    // An empty onTopMode counts as not on top.
    bool isOnTopMode() const override { return onTopMode && onTopMode(); }
    QPoint windowPositionTwips() const override;
    void setCaption(const QString &caption) override;
    WindowId mainWindowId() const override;
    bool isOwnWindow(WindowId window) const override;
    void setEdgeTimerEnabled(bool enabled) override;
    ReminderChoice showReminder() override;
    void showCaptureOff(bool off) override;
    void showNotice(const QString &message) override;
    void endProgram() override;
    void setFloatingPosition(QPoint topLeft) override
    {
        if (floatingPositionSeen)
            floatingPositionSeen(topLeft);
    }
    void otherApplicationInFront() override
    {
        if (otherInFront)
            otherInFront();
    }

    // These are set after construction. Each override checks its callback for emptiness before
    // calling it.
    std::function<bool()> onTopMode;
    std::function<void(QPoint)> floatingPositionSeen;
    std::function<void()> otherInFront;
    // TimerEdge: the screen-edge button's watch, switched on or off.
    std::function<void(bool on)> edgeWatch;

private:
    // Held by reference, so the window must outlive this host.
    EditWindow &m_edit;
};

} // namespace rovan
