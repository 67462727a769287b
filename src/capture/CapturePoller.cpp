#include "CapturePoller.h"

#include "ColumnRoom.h"
#include "DateStamp.h"
#include "SnapshotCapture.h"
#include "Wordformat.h"
#include "store/StoreFolders.h"

#include <QDir>

namespace rovan {

namespace {
constexpr int kCaptionRefreshTicks = 5;
constexpr int kLastSlot = kSlotsPerColumn - 1;
} // namespace

CapturePoller::CapturePoller(AppContext &context, ColumnModel &model, Platform &platform,
                             CaptureHost &host, QObject *parent)
    : QObject(parent), m_context(context), m_model(model), m_platform(platform), m_host(host)
{
    m_timer.setInterval(kIntervalMs);
    m_timer.setObjectName(QStringLiteral("Timer1"));
    connect(&m_timer, &QTimer::timeout, this, &CapturePoller::tick);
}

void CapturePoller::tick()
{
    m_timer.stop();
    if (m_endRequested) {
        m_host.endProgram();
        return;
    }
    saveWindowPosition();
    refreshCaption();
    if (anotherCopyRuns()) {
        m_host.endProgram();
        return;
    }
    followForegroundWindow();
    captureNewContent();
    m_timer.start();
}

void CapturePoller::saveWindowPosition()
{
    // On Top Mode keeps its own floating position; it comes with the window modes.
    if (m_host.isMinimized() || m_host.isOnTopMode())
        return;
    const QPoint position = m_host.windowPositionTwips();
    SettingsRecord &settings = m_context.settings.record();
    if (position.y() == settings.windowTop && position.x() == settings.windowLeft)
        return;
    settings.windowTop = position.y();
    settings.windowLeft = position.x();
    m_context.settings.save();
}

void CapturePoller::refreshCaption()
{
    if (++m_captionTicks <= kCaptionRefreshTicks)
        return;
    m_captionTicks = 0;
    const QString stamp = dateStamp(now());
    if (stamp == m_lastStamp)
        return;
    m_lastStamp = stamp;
    m_caption = mainCaption(now());
    m_host.setCaption(m_caption);
}

bool CapturePoller::anotherCopyRuns()
{
    return !m_caption.isEmpty() &&
           m_platform.windows->findTopLevelWindow(m_caption, m_host.mainWindowId()) != 0;
}

void CapturePoller::followForegroundWindow()
{
    const WindowId foreground = m_platform.windows->foregroundWindow();
    m_host.setEdgeTimerEnabled(false);
    const bool own = m_host.isOwnWindow(foreground);
    if (!own || m_host.isMinimized())
        m_host.setEdgeTimerEnabled(true);
    if (!own && foreground != 0 && foreground != m_trayClickWindow)
        m_targetWindow = foreground;
    m_lastForeground = foreground;
}

void CapturePoller::captureNewContent()
{
    Clipboard &clipboard = *m_platform.clipboard;
    if (clipboard.hasMarker())
        return;
    if (m_captureOff) {
        clipboard.addMarker();
        return;
    }
    const ClipboardContent content = clipboard.read();
    // Our own content, secrets, and owners that do not answer are never stored.
    if (content.key.owner == 0 || content.marked || content.secret || content.unreadable) {
        clipboard.markSeen(content.key);
        return;
    }
    const int slot = makeRoom();
    const QString clips = m_context.folders.clipsFolder;
    const QString dataPath = clips + ClipFiles::clipboardData(slot);
    const QString descriptionPath = clips + ClipFiles::clipboardDescription(slot);
    const QSize bound = thumbnailBound(m_platform.screen->twipsPerPixel());
    const SnapshotResult result = captureSnapshot(content, dataPath, descriptionPath,
                                                  m_context.values.osCode, *m_platform.images, bound);
    m_model.setSlot(ColumnKind::Clipboard, slot, readSlot(descriptionPath));
    clipboard.markSeen(content.key);
    if (result.written && result.htmlWritten) {
        Wordformat(dataPath, result.html, result.pictureSeen, result.count, descriptionPath,
                   *m_platform.images, bound, QDir::tempPath());
        m_model.setSlot(ColumnKind::Clipboard, slot, readSlot(descriptionPath));
    }
}

int CapturePoller::makeRoom()
{
    const QString clips = m_context.folders.clipsFolder;
    const int before = m_model.lastUsedSlot;
    if (m_context.settings.record().clipboardOrder == 1) {
        shiftClipboardDown(clips, m_model);
        if (before == kLastSlot - 1)
            remind();
        if (m_model.lastUsedSlot < kLastSlot)
            ++m_model.lastUsedSlot;
        return 0;
    }
    if (before == kLastSlot) {
        scrollClipboardUp(clips, m_model);
        return kLastSlot;
    }
    ++m_model.lastUsedSlot;
    if (before == kLastSlot - 1)
        remind();
    return m_model.lastUsedSlot;
}

void CapturePoller::remind()
{
    SettingsRecord &settings = m_context.settings.record();
    if (settings.noReminder != 0)
        return;
    m_platform.sound->play();
    if (m_host.showReminder() == ReminderChoice::TurnOff) {
        settings.noReminder = 1;
        m_context.settings.save();
    }
}

void CapturePoller::toggleCapture()
{
    m_captureOff = !m_captureOff;
    m_host.showCaptureOff(m_captureOff);
}

} // namespace rovan
