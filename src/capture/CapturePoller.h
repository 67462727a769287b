#pragma once

#include "mainwindow/ColumnModel.h"
#include "platform/Platform.h"
#include "settings/Startup.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

namespace rovan {

enum class ReminderChoice { Ok, GoToMainWindow, TurnOff };

// What the capture tick needs of the main window.
class CaptureHost
{
public:
    virtual ~CaptureHost() = default;
    virtual bool isMinimized() const = 0;
    virtual bool isOnTopMode() const = 0;
    // Top-left corner of the window (x = left, y = top), in twips.
    virtual QPoint windowPositionTwips() const = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual WindowId mainWindowId() const = 0;
    virtual bool isOwnWindow(WindowId window) const = 0;
    virtual void setEdgeTimerEnabled(bool enabled) = 0;
    // Shows the column-full reminder modally and tells which button closed it.
    virtual ReminderChoice showReminder() = 0;
    virtual void showCaptureOff(bool off) = 0;
    virtual void endProgram() = 0;
};

// The once-a-second main loop: keeps the window position and caption,
// remembers the application the user works in, and saves every new
// clipboard content as a clip in the clipboard column.
class CapturePoller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    CapturePoller(AppContext &context, ColumnModel &model, Platform &platform, CaptureHost &host,
                  QObject *parent = nullptr);

    // Starts the ticks (the end of start-up).
    void start() { m_timer.start(); }
    // Work that changes the clipboard or the clip files pauses the ticks.
    void pause() { m_timer.stop(); }
    void resume() { m_timer.start(); }
    bool isRunning() const { return m_timer.isActive(); }

    void tick();

    // The capture switch.
    void toggleCapture();
    bool captureOff() const { return m_captureOff; }

    void setCaption(const QString &caption) { m_caption = caption; }
    void requestEnd() { m_endRequested = true; }
    void setTrayClickWindow(WindowId window) { m_trayClickWindow = window; }
    WindowId targetWindow() const { return m_targetWindow; }
    WindowId lastForegroundWindow() const { return m_lastForeground; }

    // The clock, for tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    void saveWindowPosition();
    void refreshCaption();
    bool anotherCopyRuns();
    void followForegroundWindow();
    void captureNewContent();
    int makeRoom();
    void remind();

    AppContext &m_context;
    ColumnModel &m_model;
    Platform &m_platform;
    CaptureHost &m_host;
    QTimer m_timer;
    bool m_captureOff = false;
    bool m_endRequested = false;
    int m_captionTicks = 0;
    QString m_caption;
    QString m_lastStamp;
    WindowId m_targetWindow = 0;
    WindowId m_lastForeground = 0;
    WindowId m_trayClickWindow = 0;
};

} // namespace rovan
