/*
 * Schedules and runs the forgetting of old clipboard clips. A repeating day timer and a
 * single-shot one-minute retry both lead to dailyRun. dailyRun switches to the retry while mayRun
 * refuses, and otherwise calls runNow. runNow does the work and reports the clipboard location
 * only when clips went. Changes to the settings start or stop the timers through followSettings.
 */
#include "ClipboardExpiry.h"

#include "settings/MoreSettings.h"
#include "store/ClipOperations.h"
#include "store/StoreChanges.h"
#include "store/StoreFolders.h"

namespace rovan {

ClipboardExpiry::ClipboardExpiry(const MoreSettings &settings, const StoreFolders &folders,
                                 StoreChanges &changes, QObject *parent)
    : QObject(parent), m_settings(settings), m_folders(folders), m_changes(changes)
{
    m_daily.setInterval(kDayMs);
    m_daily.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_daily, &QTimer::timeout, this, &ClipboardExpiry::dailyRun);
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    m_retry.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_retry, &QTimer::timeout, this, &ClipboardExpiry::dailyRun);
    connect(&m_settings, &MoreSettings::changed, this, &ClipboardExpiry::followSettings);
}

void ClipboardExpiry::start()
{
    runNow();
    followSettings();
}

void ClipboardExpiry::followSettings()
{
    // Off, the program never wakes for it.
    if (m_settings.forgetAfterDays() == 0) {
        m_daily.stop();
        m_retry.stop();
    } else if (!m_daily.isActive()) {
        m_daily.start();
    }
}

void ClipboardExpiry::dailyRun()
{
    // A pending retry is dropped first, so a day tick and a retry never both lead to a run.
    m_retry.stop();
    // An unset mayRun counts as allowing the run.
    if (mayRun && !mayRun()) {
        m_retry.start();
        return;
    }
    runNow();
}

int ClipboardExpiry::runNow()
{
    const int days = m_settings.forgetAfterDays();
    // Zero or a negative number of days forgets nothing.
    if (days <= 0)
        return 0;
    const QString clips = m_folders.clipsFolder;
    // The cut-off is now minus the chosen days: with 7 days, clips older than the same clock time
    // a week ago go.
    const int gone = forgetClipboardClips(clips, now().addDays(-days));
    if (gone > 0) {
        m_changes.report(ClipLocation::clipboard(clips));
        emit forgotten(gone);
    }
    return gone;
}

} // namespace rovan
