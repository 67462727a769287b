#include "CapturePoller.h"

#include "DateStamp.h"
#include "SnapshotCapture.h"
#include "StoreFailure.h"
#include "Wordformat.h"
#include "store/CapturePlacement.h"
#include "store/ClipOperations.h"
#include "store/ClipDataFile.h"
#include "store/ClipboardColumnRepair.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <utility>


namespace rovan {

namespace {
constexpr int kCaptionRefreshTicks = 5;
// A content whose owner changed while it was read is read again, this often
// at most in one go; a later change notification reads the newest anyway.
constexpr int kMaxReads = 5;
// How often a clip is written again when the data folder changed while it
// was being written.
constexpr int kMaxWrites = 3;
// A copy that would make a clip that shows and pastes nothing: no format
// arrived, or every one came empty (a text record holds its terminating zero
// alone).
bool holdsNothing(const ClipboardContent &content)
{
    return std::all_of(content.formats.cbegin(), content.formats.cend(), [](const ClipboardFormat &record) {
        return record.data.isEmpty() || (record.number == kFormatText && record.data == QByteArray(1, '\0'));
    });
}

// Runs the work on a thread of its own while this thread's events go on
// being handled: writing a large clip never freezes the window.
void runBesideEvents(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}
} // namespace

CapturePoller::CapturePoller(AppContext &context, ColumnModel &model, Platform &platform, CaptureHost &host,
                             QObject *parent)
    : QObject(parent), m_context(context), m_model(model), m_platform(platform), m_host(host)
{
    m_timer.setInterval(kIntervalMs);
    m_timer.setObjectName(QStringLiteral("Timer1"));
    connect(&m_timer, &QTimer::timeout, this, &CapturePoller::tick);
    m_captionTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which lands before the minute
    // turns and costs a second wake to try again.
    m_captionTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_captionTimer, &QTimer::timeout, this, [this] { request(RefreshCaption); });
    // Copies in these applications are never read; the clipboard knows the
    // list before the first read.
    auto followExclusions = [this] {
        m_platform.clipboard->setExcludedApplications(m_context.more.excludedApplications());
    };
    followExclusions();
    connect(&m_context.more, &MoreSettings::changed, this, followExclusions);
}

void CapturePoller::start()
{
    m_started = true;
    const bool clipboardEvents = m_platform.clipboard->watchChanges([this] { request(Capture); });
    const bool windowEvents = m_platform.windows->watchWindows([this] { request(FollowForeground); },
                                                               [this] { request(DuplicateGuard); });
    m_eventDriven = clipboardEvents && windowEvents;
    m_platform.clipboard->setReadAhead(m_eventDriven && !m_captureOff);
    if (m_eventDriven) {
        scheduleCaptionRefresh(now());
        // What happened during start-up is looked at once.
        QTimer::singleShot(0, this, [this] { request(AllDuties & ~RefreshCaption); });
    } else if (m_pauses == 0) {
        m_timer.start();
    }
}

void CapturePoller::pause()
{
    ++m_pauses;
    m_timer.stop();
}

void CapturePoller::resume()
{
    if (m_pauses == 0 || --m_pauses > 0 || !m_started)
        return;
    if (!m_eventDriven)
        m_timer.start();
    // What came in while paused: the paste's own clipboard change among it.
    if (m_pending)
        QTimer::singleShot(0, this, [this] { request(0); });
}

CaptureHold::CaptureHold(CapturePoller &poller) : m_poller(poller)
{
    m_poller.holdCapture();
}

CaptureHold::~CaptureHold()
{
    m_poller.releaseCapture();
}

void CapturePoller::holdCapture()
{
    ++m_captureHolds;
}

void CapturePoller::releaseCapture()
{
    if (m_captureHolds == 0 || --m_captureHolds > 0)
        return;
    // What came in meanwhile is stored now, after the work that held it.
    if (!m_held.isEmpty() || (m_pending & Capture))
        QTimer::singleShot(0, this, [this] { request(Capture); });
}

void CapturePoller::holdBack(const ClipboardContent &content)
{
    if (m_held.hold(content, m_context.folders.clipsFolder) == HeldCopies::Kept::Dropped)
        tellHeldCopyDropped(content);
    else
        emit clipHeldBack();
}

void CapturePoller::tellHeldCopyDropped(const ClipboardContent &content)
{
    emit heldCopyDropped();
    if (m_heldDropShown)
        return;
    m_heldDropShown = true;
    qint64 bytes = 0;
    for (const ClipboardFormat &record : content.formats)
        bytes += record.data.size();
    const QString size = bytes > 0 ? QStringLiteral(" (%1 MB)").arg(double(bytes) / (1024 * 1024), 0, 'f', 1)
                                   : QString();
    m_host.showNotice(QStringLiteral("The copy made at %1%2 while a clip was in use could not be kept: there was "
                                     "no room for it in memory or in the clips folder (%3).")
                          .arg(now().time().toString(QStringLiteral("HH:mm:ss")), size,
                               m_context.folders.clipsFolder));
}

void CapturePoller::storeHeldBack()
{
    while (!m_held.isEmpty() && m_captureHolds == 0) {
        bool lost = false;
        // It is no longer on the clipboard: a failure is said, not retried.
        if (const std::optional<ClipboardContent> content = m_held.takeOldest(&lost))
            storeContent(*content);
        else if (lost)
            tellHeldCopyDropped({});
    }
}

void CapturePoller::requestEnd()
{
    m_endRequested = true;
    if (m_eventDriven)
        request(0);
}

void CapturePoller::request(unsigned duties)
{
    m_pending |= duties;
    // A nested call (from an event handled while a duty or a paste waits)
    // only notes what is due; the running one picks it up.
    if (m_busy || m_pauses > 0)
        return;
    m_busy = true;
    m_timer.stop();
    bool ended = false;
    while ((m_pending || m_endRequested) && m_pauses == 0) {
        if (m_endRequested) {
            ended = true;
            m_host.endProgram();
            break;
        }
        const unsigned now = m_pending;
        m_pending = 0;
        runDuties(now);
        if (m_duplicateFound) {
            ended = true;
            break;
        }
    }
    m_busy = false;
    if (ended) {
        m_pending = 0;
        m_started = false;
        m_captionTimer.stop();
        return;
    }
    if (!m_eventDriven && m_started && m_pauses == 0)
        m_timer.start();
    if (m_pending == 0)
        emit settled();
}

void CapturePoller::runDuties(unsigned duties)
{
    if (duties & SavePosition)
        saveWindowPosition();
    if (duties & RefreshCaption)
        refreshCaption(m_eventDriven);
    if ((duties & DuplicateGuard) && anotherCopyRuns()) {
        m_duplicateFound = true;
        m_host.endProgram();
        return;
    }
    if (duties & FollowForeground)
        followForegroundWindow();
    if (duties & Capture) {
        if (m_captureHolds == 0)
            storeHeldBack();
        captureNewContent();
    }
}

void CapturePoller::saveWindowPosition()
{
    if (m_host.isMinimized())
        return;
    const QPoint position = m_host.windowPositionTwips();
    if (m_host.isOnTopMode()) {
        // The floating window keeps its own place, for this run only.
        m_host.setFloatingPosition(position);
        return;
    }
    SettingsRecord &settings = m_context.settings.record();
    if (position.y() == settings.windowTop && position.x() == settings.windowLeft)
        return;
    settings.windowTop = position.y();
    settings.windowLeft = position.x();
    m_context.settings.save();
}

void CapturePoller::refreshCaption(bool force)
{
    // One reading of the clock: each one looks at the time zone file again.
    const QDateTime moment = now();
    if (force) {
        scheduleCaptionRefresh(moment);
    } else if (++m_captionTicks <= kCaptionRefreshTicks) {
        return;
    }
    m_captionTicks = 0;
    const QString stamp = dateStamp(moment);
    if (stamp == m_lastStamp)
        return;
    m_lastStamp = stamp;
    m_caption = mainCaption(moment);
    m_host.setCaption(m_caption);
}

void CapturePoller::scheduleCaptionRefresh(const QDateTime &moment)
{
    // The caption shows the time to the minute: look again just after the
    // minute turns.
    const QTime time = moment.time();
    const int intoMinuteMs = time.second() * 1000 + time.msec();
    m_captionTimer.start(60000 - intoMinuteMs + 200);
}

bool CapturePoller::anotherCopyRuns()
{
    return !m_caption.isEmpty() &&
           m_platform.windows->findTopLevelWindow(m_caption, m_host.mainWindowId()) != 0;
}

void CapturePoller::followForegroundWindow()
{
    const WindowId foreground = m_platform.windows->foregroundWindow();
    const bool own = m_host.isOwnWindow(foreground);
    // Said once with the outcome: the edge watch is not switched off and on.
    m_host.setEdgeTimerEnabled(!own || m_host.isMinimized());
    if (!own && foreground != 0 && foreground != m_trayClickWindow) {
        m_host.otherApplicationInFront();
        if (foreground != m_targetWindow) {
            m_targetWindow = foreground;
            emit targetRecorded(foreground);
        }
    }
    m_lastForeground = foreground;
}

void CapturePoller::markSeen(const ClipboardKey &key)
{
    m_platform.clipboard->markSeen(key);
    emit contentSeen(key.owner, key.timestamp);
}

void CapturePoller::captureNewContent()
{
    Clipboard &clipboard = *m_platform.clipboard;
    if (m_retry) {
        const ClipboardContent content = *std::exchange(m_retry, std::nullopt);
        if (m_captureHolds > 0)
            holdBack(content);
        else
            storeContent(content); // a second failure is told, not retried
    }
    // Every content waiting is taken in one go: a clipboard that reads
    // ahead may hold several, told by one change notification.
    int rereads = 0;
    while (!clipboard.hasMarker() && m_pauses == 0 && !m_endRequested) {
        if (m_captureOff) {
            clipboard.addMarker();
            emit contentSeen(0, 0);
            return;
        }
        const ClipboardContent content = clipboard.read();
        // The owner changed while it was read: what came is partly the old
        // content; the new one is read afresh.
        if (content.superseded) {
            if (++rereads >= kMaxReads)
                return;
            continue;
        }
        if (content.cutOff) {
            emit clipTooLarge();
            if (!m_cutOffShown) {
                m_cutOffShown = true;
                m_host.showNotice(clipTooLargeMessage(kClipBudgetBytes));
            }
        }
        // Our own content, secrets, copies in excluded applications and
        // owners that do not answer are never stored; nor is a copy with nothing in it (nothing left of a content
        // too large to keep, an owner that never sent its text, an empty copy).
        if (content.excluded)
            emit contentExcluded();
        if (content.key.owner == 0 || content.marked || content.secret || content.excluded || content.unreadable ||
            holdsNothing(content)) {
            markSeen(content.key);
            continue;
        }
        if (m_captureHolds > 0) {
            holdBack(content);
            markSeen(content.key);
            continue;
        }
        const bool stored = storeContent(content);
        // Marked seen once its clip is in place: what waits for the mark
        // finds the clip.
        markSeen(content.key);
        if (!stored) {
            // The files could not be written: tried once more a moment later.
            m_retry = content;
            if (m_eventDriven)
                QTimer::singleShot(kIntervalMs, this, [this] { request(Capture); });
            return;
        }
    }
    // A paste began meanwhile: what still waits is taken when it ends.
    if (m_pauses > 0)
        m_pending |= Capture;
}

bool CapturePoller::storeContent(const ClipboardContent &content, const ClipReplacement *replacing)
{
    // The data folder may be switched while a large clip is being written:
    // the clip then goes to the folder current when it is placed, written
    // there afresh.
    for (int writes = 0; writes < kMaxWrites; ++writes) {
        const QString clips = m_context.folders.clipsFolder;
        const QString stagedData = clips + QLatin1String(kStagedCaptureData);
        const QString stagedDescription = clips + QLatin1String(kStagedCaptureDescription);
        // A folder or other non-file under a staging name would fail every copy.
        setAsideDamagedFile(stagedData);
        setAsideDamagedFile(stagedDescription);
        if (!stage(content, clips)) {
            tellCaptureFailed(clips);
            return false;
        }
        // The folder was switched meanwhile, or its staged files swept by
        // the switch: written again where the clips go now.
        if (m_context.folders.clipsFolder != clips || !QFileInfo::exists(stagedData) ||
            !QFileInfo::exists(stagedDescription)) {
            removeStoreFile(stagedData);
            removeStoreFile(stagedDescription);
            continue;
        }
        m_model.clearPreview();
        // The clip replaced goes in the same step as the new one is placed,
        // and only if it is still the newest with the text it had: the column
        // may have changed while the new one was written.
        if (replacing && newestClipboardSlot() == replacing->slot &&
            clipboardClipText(replacing->slot) == replacing->text) {
            removeClipboardSlots(clips, {replacing->slot});
            m_context.changes.report(ClipLocation::clipboard(clips));
        }
        const ClipboardOrder order = m_context.settings.record().clipboardOrder == 1 ? ClipboardOrder::LatestFirst
                                                                                    : ClipboardOrder::LatestLast;
        const CapturePlacement placed = placeCapturedClip(clips, order, m_context.changes);
        if (placed.slot < 0) {
            tellCaptureFailed(clips);
            return false;
        }
        m_placedSlot = placed.slot;
        emit clipCaptured(placed.slot);
        // Told once the clip is in place: the reminder waits for the user.
        if (placed.filledColumn)
            remind();
        return true;
    }
    return false;
}

int CapturePoller::newestClipboardSlot() const
{
    const int last = m_model.lastUsedSlot;
    if (last < 0)
        return -1;
    return m_context.settings.record().clipboardOrder == 1 ? 0 : last;
}

QByteArray CapturePoller::clipboardClipText(int slot) const
{
    const QByteArray text = readTextForEditing(m_context.folders.clipsFolder + ClipFiles::clipboardData(slot));
    return text.endsWith('\0') ? text.chopped(1) : text;
}

int CapturePoller::storeSelection(const ClipboardContent &content, int replacing, const QByteArray &replacedText)
{
    if (m_busy || m_pauses > 0 || m_captureHolds > 0 || m_captureOff || !m_started)
        return -1;
    // Busy as a capture is: a copy told meanwhile waits for this clip and
    // comes after it.
    m_busy = true;
    m_placedSlot = -1;
    const ClipReplacement replacement{replacing, replacedText};
    storeContent(content, replacing >= 0 ? &replacement : nullptr);
    m_busy = false;
    if (m_pending)
        QTimer::singleShot(0, this, [this] { request(0); });
    return m_placedSlot;
}

void CapturePoller::tellCaptureFailed(const QString &clips)
{
    removeStoreFile(clips + QLatin1String(kStagedCaptureData));
    removeStoreFile(clips + QLatin1String(kStagedCaptureDescription));
    emit captureFailed(clips);
    if (!m_failureShown) {
        m_failureShown = true;
        m_host.showNotice(storeFailureMessage(clips));
    }
}

bool CapturePoller::stage(const ClipboardContent &content, const QString &clips)
{
    const QString stagedData = clips + QLatin1String(kStagedCaptureData);
    const QString stagedDescription = clips + QLatin1String(kStagedCaptureDescription);
    makeFolder(clips);
    const QSize bound = thumbnailBound(m_platform.screen->twipsPerPixel());
    const QString osCode = m_context.values.osCode;
    ImageLibrary &images = *m_platform.images;
    SnapshotResult result;
    runBesideEvents([&] {
        result = captureSnapshot(content, stagedData, stagedDescription, osCode, images, bound,
                                 SnapshotWrite::Staged);
        if (result.written && result.htmlWritten) {
            Wordformat(stagedData, result.html, result.pictureSeen, result.count, stagedDescription, images,
                       bound, QDir::tempPath());
        }
        // Both files reach the disk together before either is put in a slot.
        result.written = result.written && syncStoreFiles({stagedData, stagedDescription}, false);
    });
    return result.written;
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
    // A clip not written yet is not written once capture is off.
    if (m_captureOff)
        m_retry.reset();
    m_host.showCaptureOff(m_captureOff);
    m_platform.clipboard->setReadAhead(m_eventDriven && !m_captureOff);
    emit captureSwitched(m_captureOff);
}

} // namespace rovan
