#pragma once

#include "capture/CapturePoller.h"

#include <QStringList>

namespace rovan {

// A main window for the capture poller that records what it was asked.
class FakeHost : public CaptureHost
{
public:
    bool minimized = false;
    QPoint position;
    QString caption;
    WindowId mainWindow = 500;
    QList<WindowId> ownWindows{500, 501};
    bool edgeTimer = false;
    // Every switch is appended in order, so a test can check the sequence as well as the final
    // state.
    QList<bool> edgeTimerSwitches;
    int reminders = 0;
    // Returned by each showReminder call; reminders counts those calls.
    ReminderChoice answer = ReminderChoice::Ok;
    bool captureOffShown = false;
    QStringList failures;
    int ends = 0;

    bool isMinimized() const override { return minimized; }
    // On-top mode is always reported off.
    bool isOnTopMode() const override { return false; }
    QPoint windowPositionTwips() const override { return position; }
    void setCaption(const QString &text) override { caption = text; }
    WindowId mainWindowId() const override { return mainWindow; }
    bool isOwnWindow(WindowId window) const override { return ownWindows.contains(window); }
    void setEdgeTimerEnabled(bool enabled) override
    {
        edgeTimer = enabled;
        edgeTimerSwitches.append(enabled);
    }
    ReminderChoice showReminder() override
    {
        ++reminders;
        return answer;
    }
    void showCaptureOff(bool off) override { captureOffShown = off; }
    void showNotice(const QString &message) override { failures.append(message); }
    void endProgram() override { ++ends; }
};

} // namespace rovan
