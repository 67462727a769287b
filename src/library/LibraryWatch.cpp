/*
 * Watches the library folders that the group columns show and turns file change notices into
 * refreshes. take gathers the notices for each folder into FolderNews and starts a single-shot
 * burst timer. takeBurst then handles each folder at once: it settles conflict copies through
 * settleShared and reports shown groups whose files differ from what they were filled from. follow
 * keeps the watched folders equal to the shown ones. rememberFiles keeps, for each folder, the
 * names of Group and Thumb files by inode and when foreign conflict copies were first seen, and
 * mayTakeConflict uses both to decide which copies may be placed.
 */
#include "LibraryWatch.h"

#include "mainwindow/ColumnState.h"
#include "platform/FolderWatch.h"
#include "settings/Startup.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

namespace rovan {

void FolderNews::note(const QString &name)
{
    // An empty name marks the whole folder as news.
    if (name.isEmpty()) {
        everything = true;
    } else if (name == QLatin1String(".stfolder") || name == QLatin1String(".stignore") ||
               name.contains(QLatin1String(".sync-conflict-"))) {
        sync = true;
    } else if (name == QLatin1String(kGroupCatalogueName) || name == QLatin1String("GroupNames.hlt")) {
        catalogue = true;
    } else if (const auto clipFile = parseClipFileName(name)) {
        groups.set(size_t(clipFile->group));
    }
}

LibraryWatch::LibraryWatch(AppContext &context, ColumnState &columns, QObject *parent)
    : QObject(parent), m_context(context), m_columns(columns), m_watch(new FolderWatch(this))
{
    // Single-shot: notices that arrive close together are handled together when the timer fires,
    // and take starts the timer only when it is idle.
    m_burst.setSingleShot(true);
    connect(&m_burst, &QTimer::timeout, this, &LibraryWatch::takeBurst);
    connect(m_watch, &FolderWatch::changed, this, &LibraryWatch::take);
    connect(&columns, &ColumnState::groupFilled, this, &LibraryWatch::follow);
    // Called here so that the shown folders are watched from the start, and again after every
    // group fill.
    follow();
}

LibraryWatch::~LibraryWatch() = default;

void LibraryWatch::follow()
{
    const LibraryState &libraries = m_columns.libraries();
    QStringList shown{libraries.right.libraryFolder};
    // The centre folder is added only in Two Groups and only when it differs, so no folder is
    // listed twice.
    if (libraries.twoGroups && libraries.centre.libraryFolder != libraries.right.libraryFolder)
        shown.append(libraries.centre.libraryFolder);
    const QStringList before = m_watch->folders();
    m_watch->setFolders(shown);
    // Memory of folders no longer shown is erased.
    for (auto it = m_memory.begin(); it != m_memory.end();)
        it = shown.contains(it.key()) ? std::next(it) : m_memory.erase(it);
    // A folder newly watched may hold what came while it was not: its ignore
    // file and conflicts are seen to at once.
    for (const QString &folder : m_watch->folders()) {
        if (before.contains(folder))
            continue;
        rememberFiles(folder);
        // The made-up ".stfolder" notice sets sync, so the next burst runs settleShared on the new
        // folder.
        take(folder, {QStringLiteral(".stfolder")});
    }
}

void LibraryWatch::take(const QString &folder, const QStringList &names)
{
    // operator[] creates an entry. The entry is removed again if the names noted nothing, so empty
    // news never starts the timer.
    FolderNews &news = m_news[folder];
    for (const QString &name : names)
        news.note(name);
    if (!news.any())
        m_news.remove(folder);
    else if (!m_burst.isActive())
        m_burst.start(kBurstMs); // the interval a retry may have changed
}

void LibraryWatch::takeBurst()
{
    // The news is taken out before it is handled, so notices and retries added during the burst go
    // to a fresh one.
    const QHash<QString, FolderNews> taken = std::exchange(m_news, {});
    const QStringList watched = m_watch->folders();
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        // A folder that is no longer watched is skipped unless the whole folder changed.
        if (!watched.contains(it.key()) && !it.value().everything)
            continue;
        // A copy, because settleShared may set catalogue on it before refreshShown reads it.
        FolderNews news = it.value();
        if (news.sync || news.everything)
            settleShared(it.key(), news);
        refreshShown(it.key(), news);
    }
    // A folder that went is watched again once a refill has made it anew.
    follow();
    // Names are read again after the burst, so the inodes match the files as they now stand.
    for (const QString &folder : m_watch->folders())
        rememberFiles(folder);
    emit burstTaken();
}

void LibraryWatch::settleShared(const QString &folder, FolderNews &news)
{
    keepSyncIgnore(folder);
    // When settling may not run yet, the sync flag is put back and the burst is retried after
    // kSettleRetryMs.
    if (!maySettle()) {
        m_news[folder].sync = true;
        m_burst.start(kSettleRetryMs);
        return;
    }
    const ConflictOutcome outcome = settleConflicts(m_context.folders.dataFolder, folder,
                                                    [&](const QString &name) { return mayTakeConflict(folder, name); });
    // Foreign copies wait foreignConflictWaitMs from when they were first seen. The timer is set
    // for the soonest one due, but no sooner than kBurstMs: with a 10 s wait, a copy seen 4 s ago
    // gives max(0, −4 + 10) = 6 s.
    if (outcome.deferred > 0) {
        // Looked at again when the first copy from elsewhere is due.
        qint64 soonest = foreignConflictWaitMs;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const qint64 seen : std::as_const(m_memory[folder].foreignSeenMs))
            soonest = qMin(soonest, qMax<qint64>(0, seen + foreignConflictWaitMs - now));
        m_news[folder].sync = true;
        // A pending timer that fires sooner is kept; only a later one is brought forward.
        if (!m_burst.isActive() || m_burst.remainingTime() > soonest)
            m_burst.start(int(qMax<qint64>(kBurstMs, soonest)));
    }
    if (!outcome.anything())
        return;
    for (const ConflictOutcome::Placed &placed : outcome.placed)
        m_context.changes.report(ClipLocation::group(folder, placed.group));
    // A merged catalogue makes refreshShown treat the shown groups as changed.
    if (outcome.catalogueMerged)
        news.catalogue = true;
    const LibraryState &libraries = m_columns.libraries();
    // A folder that is not the right column's is taken to be the centre column's library.
    emit conflictsSettled(folder == libraries.right.libraryFolder ? libraries.right.library : libraries.centre.library,
                          outcome);
}

void LibraryWatch::rememberFiles(const QString &folder)
{
    FolderMemory &memory = m_memory[folder];
    QHash<quint64, QString> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    // If the folder cannot be opened, its memory is left as it was.
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with("Group") && !name.starts_with("Thumb"))
            continue;
        // A conflict copy keeps the name its inode had before, so a clip file renamed into a
        // conflict copy still maps to its own name. A conflict copy whose inode was never seen
        // drops out.
        const quint64 inode = entry->d_ino;
        // A conflict copy set aside here keeps the name its inode had while
        // it was the clip's own file, until it is placed.
        if (name.find(".sync-conflict-") != std::string_view::npos) {
            if (memory.namesByInode.contains(inode))
                names.insert(inode, memory.namesByInode.value(inode));
        } else {
            names.insert(inode, QFile::decodeName(entry->d_name));
        }
    }
    ::closedir(dir);
    // The map is replaced whole, so files that have gone are forgotten.
    memory.namesByInode = names;
    // Copies from elsewhere that have gone are forgotten.
    for (auto it = memory.foreignSeenMs.begin(); it != memory.foreignSeenMs.end();)
        it = QFileInfo::exists(folder + it.key()) ? std::next(it) : memory.foreignSeenMs.erase(it);
}

bool LibraryWatch::mayTakeConflict(const QString &folder, const QString &conflictName)
{
    const auto conflict = parseConflictName(conflictName);
    struct stat status {
    };
    // Names that cannot be parsed, and copies that lstat cannot read, are never taken.
    if (!conflict || ::lstat(QFile::encodeName(folder + conflictName).constData(), &status) != 0)
        return false;
    FolderMemory &memory = m_memory[folder];
    // If the copy's inode last held its original name, the copy was made here from the clip's own
    // file and may be placed at once.
    if (memory.namesByInode.value(quint64(status.st_ino)) == conflictOriginal(*conflict))
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Otherwise the copy came from elsewhere. Its first sighting is recorded now, and it may be
    // placed only once foreignConflictWaitMs has passed since then.
    const qint64 seen = memory.foreignSeenMs.value(conflictName, now);
    memory.foreignSeenMs.insert(conflictName, seen);
    return now - seen >= foreignConflictWaitMs;
}

void LibraryWatch::refreshShown(const QString &folder, const FolderNews &news)
{
    const LibraryState &libraries = m_columns.libraries();
    QList<int> reported;
    // Both columns may show the same folder and group; reported keeps it to one report per group.
    for (const GroupColumn c : {GroupColumn::Right, GroupColumn::Centre}) {
        const GroupColumnState &state = libraries.column(c);
        if (!m_columns.isShown(c) || state.libraryFolder != folder || reported.contains(state.group))
            continue;
        // Without whole-folder or catalogue news, a column is refreshed only when its own group
        // was named.
        if (!news.everything && !news.catalogue && !news.groups.test(size_t(state.group)))
            continue;
        // Notices of this program's own writes find the files as the column
        // was filled from them.
        if (statGroupFiles(folder, state.group).fingerprint == state.filledFrom)
            continue;
        reported.append(state.group);
        m_context.changes.report(ClipLocation::group(folder, state.group));
    }
}

} // namespace rovan
