#pragma once

#include "HeldCopies.h"
#include "mainwindow/ColumnModel.h"
#include "platform/Platform.h"
#include "settings/Startup.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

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
    // Tells the user something went wrong with a copy (shown without waiting).
    virtual void showNotice(const QString &message) = 0;
    virtual void endProgram() = 0;
    // In On Top Mode the floating window was seen at this place (twips).
    virtual void setFloatingPosition(QPoint) {}
    // Another application is in front now.
    virtual void otherApplicationInFront() {}
};

class CapturePoller;

// Holds new clips back for as long as it lives, so that no clip moves
// while the user works on one: a drag, a question, the editor, a bulk paste,
// "Edit in" until its paste is done. Copies that arrive meanwhile are read
// and kept, and stored in the order they came once the last hold ends.
class CaptureHold
{
public:
    explicit CaptureHold(CapturePoller &poller);
    ~CaptureHold();
    CaptureHold(const CaptureHold &) = delete;
    CaptureHold &operator=(const CaptureHold &) = delete;

private:
    CapturePoller &m_poller;
};

// The main loop: keeps the window position and caption, remembers the
// application the user works in, and saves every new clipboard content as a
// clip in the clipboard column.
//
// Its duties run when their cause happens (the clipboard changed, another
// window became active, the window moved, the minute turned); where the
// platform cannot tell about changes, a one-second tick runs them all. No
// duty ever runs inside another, nor while a paste or other work that
// changes the clipboard has paused capture: what comes in meanwhile waits
// and runs once that work is over.
class CapturePoller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    enum Duty : unsigned {
        SavePosition = 1,
        RefreshCaption = 2,
        DuplicateGuard = 4,
        FollowForeground = 8,
        Capture = 16,
        AllDuties = 31,
    };

    CapturePoller(AppContext &context, ColumnModel &model, Platform &platform, CaptureHost &host,
                  QObject *parent = nullptr);

    // Starts the main loop (the end of start-up). With change notifications
    // the duties run on their causes; without, on the one-second tick.
    void start();
    // A paste pauses every duty: it changes the clipboard itself. Pauses
    // nest: the duties go on once every pause has been resumed.
    void pause();
    void resume();
    // Whether a CaptureHold holds new clips back now.
    bool captureHeld() const { return m_captureHolds > 0; }
    // The clipboard column's newest clip, or -1 when it is empty.
    int newestClipboardSlot() const;
    // The text of a clipboard column clip, without its terminating zero.
    QByteArray clipboardClipText(int slot) const;
    // Stores a text selected with the mouse as a clip, as a copy is stored;
    // in place of the clip in slot replacing (unless -1) while that is still
    // the newest clip and holds replacedText. Gives the slot it went to, or -1.
    int storeSelection(const ClipboardContent &content, int replacing = -1, const QByteArray &replacedText = {});
    bool isRunning() const { return m_started && m_pauses == 0; }
    bool isBusy() const { return m_busy; }

    // One tick: every duty (the fallback timer, and tests).
    void tick() { request(AllDuties); }
    // Runs the duties now, or as soon as the work under way is over.
    void request(unsigned duties);

    // The capture switch.
    void toggleCapture();
    bool captureOff() const { return m_captureOff; }

    void setCaption(const QString &caption) { m_caption = caption; }
    void requestEnd();
    void setTrayClickWindow(WindowId window) { m_trayClickWindow = window; }
    WindowId targetWindow() const { return m_targetWindow; }
    WindowId lastForegroundWindow() const { return m_lastForeground; }
    void setLastForegroundWindow(WindowId window) { m_lastForeground = window; }
    WindowId trayClickWindow() const { return m_trayClickWindow; }

    // Bytes of held-back copies kept in memory before the next go to disk.
    void setHeldMemoryBound(qint64 bytes) { m_held.memoryBound = bytes; }

    // The clock, for tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

signals:
    // For tests and the state report: what the loop decided.
    void targetRecorded(WindowId window);
    void contentSeen(quint64 owner, quint64 timestamp);
    void clipCaptured(int slot);
    // A copy arrived while capture was held: it is kept for later.
    void clipHeldBack();
    // A copy held back could be kept neither in memory nor on disk (the user
    // is told once a run).
    void heldCopyDropped();
    // A copy held more than a clip may keep: what was too large is left out
    // (every time; the user is told once a run).
    void clipTooLarge();
    // A copy made in an application the user excluded was left alone.
    void contentExcluded();
    void captureFailed(const QString &folder);
    void captureSwitched(bool off);
    void settled();

private:
    friend class CaptureHold;
    void holdCapture();
    void releaseCapture();
    void holdBack(const ClipboardContent &content);
    void tellHeldCopyDropped(const ClipboardContent &content);
    void storeHeldBack();
    void runDuties(unsigned duties);
    void saveWindowPosition();
    void refreshCaption(bool force);
    void scheduleCaptionRefresh(const QDateTime &moment);
    bool anotherCopyRuns();
    void followForegroundWindow();
    void captureNewContent();
    // A clip a new one takes the place of: its slot and its text.
    struct ClipReplacement {
        int slot = -1;
        QByteArray text;
    };
    bool storeContent(const ClipboardContent &content, const ClipReplacement *replacing = nullptr);
    // Writes the content as the staged capture in the clips folder, while
    // the window's events go on being handled.
    bool stage(const ClipboardContent &content, const QString &clipsFolder);
    // Removes what was staged and tells the user, once a run.
    void tellCaptureFailed(const QString &clipsFolder);
    void remind();
    void markSeen(const ClipboardKey &key);

    AppContext &m_context;
    ColumnModel &m_model;
    Platform &m_platform;
    CaptureHost &m_host;
    QTimer m_timer;
    QTimer m_captionTimer;
    bool m_started = false;
    bool m_eventDriven = false;
    bool m_busy = false;
    bool m_duplicateFound = false;
    int m_pauses = 0;
    int m_captureHolds = 0;
    // Copies read while capture was held, oldest first.
    HeldCopies m_held;
    bool m_heldDropShown = false;
    unsigned m_pending = 0;
    bool m_captureOff = false;
    bool m_endRequested = false;
    bool m_failureShown = false;
    bool m_cutOffShown = false;
    // A content whose clip could not be written, tried once more.
    std::optional<ClipboardContent> m_retry;
    int m_placedSlot = -1; // where the last clip stored went
    int m_captionTicks = 0;
    QString m_caption;
    QString m_lastStamp;
    WindowId m_targetWindow = 0;
    WindowId m_lastForeground = 0;
    WindowId m_trayClickWindow = 0;
};

} // namespace rovan
