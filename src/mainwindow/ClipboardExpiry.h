#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace rovan {

class MoreSettings;
class StoreChanges;
struct StoreFolders;

// Forgets the clipboard column's clips older than the days chosen in "More
// Options" (never a palette's or a library's): once at start and then once a
// day while the option is on. Each run is one store operation, reported as a
// change of the clipboard column.
class ClipboardExpiry : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDayMs = 24 * 60 * 60 * 1000;
    // A run that falls while a clip is in use waits this long and tries again.
    static constexpr int kRetryMs = 60 * 1000;

    ClipboardExpiry(const MoreSettings &settings, const StoreFolders &folders, StoreChanges &changes,
                    QObject *parent = nullptr);

    // The run at start (nothing else changes the store yet), then the daily
    // timer.
    void start();
    // Forgets what is old now; gives how many clips went.
    int runNow();
    // The daily run: now, or a while later when the store may not change now.
    void dailyRun();

    // Whether the store may change now: not while a capture, a paste, a drag
    // or the editor works on the clips (set by the program; always when unset).
    std::function<bool()> mayRun;
    // The clock, for tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    bool dailyTimerActive() const { return m_daily.isActive(); }
    bool retryPending() const { return m_retry.isActive(); }

signals:
    void forgotten(int clips);

private:
    void followSettings();

    const MoreSettings &m_settings;
    const StoreFolders &m_folders;
    StoreChanges &m_changes;
    QTimer m_daily;
    QTimer m_retry;
};

} // namespace rovan
