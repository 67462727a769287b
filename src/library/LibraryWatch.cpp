#include "LibraryWatch.h"

#include "mainwindow/ColumnState.h"
#include "platform/FolderWatch.h"
#include "settings/Startup.h"

namespace rovan {

namespace {

// The group number of a clip file name this program writes ("Group" or
// "Thumb", then 0..99 and a slot 0..29, no leading zeros); -1 otherwise.
int groupOfClipFile(const QString &name)
{
    const bool clipFile = name.startsWith(QLatin1String("Group")) || name.startsWith(QLatin1String("Thumb"));
    if (!clipFile)
        return -1;
    const QStringList parts = name.mid(5).split(QLatin1Char('.'));
    if (parts.size() != 2)
        return -1;
    const auto number = [](const QString &text, int bound) {
        bool ok = false;
        const int value = text.toInt(&ok);
        const bool plain = ok && !text.isEmpty() && text.size() <= 2 && text.front().isDigit() &&
                           text.back().isDigit() && !(text.size() == 2 && text.front() == QLatin1Char('0'));
        return plain && value < bound ? value : -1;
    };
    const int slot = number(parts.at(1), kSlotsPerColumn);
    const int group = number(parts.at(0), kGroupsPerLibrary);
    return slot < 0 ? -1 : group;
}

} // namespace

void FolderNews::note(const QString &name)
{
    if (name.isEmpty()) {
        everything = true;
    } else if (name == QLatin1String(".stfolder") || name == QLatin1String(".stignore") ||
               name.contains(QLatin1String(".sync-conflict-"))) {
        sync = true;
    } else if (name == QLatin1String(kGroupCatalogueName) || name == QLatin1String("GroupNames.hlt")) {
        catalogue = true;
    } else if (const int group = groupOfClipFile(name); group >= 0) {
        groups.set(size_t(group));
    }
}

LibraryWatch::LibraryWatch(AppContext &context, ColumnState &columns, QObject *parent)
    : QObject(parent), m_context(context), m_columns(columns), m_watch(new FolderWatch(this))
{
    m_burst.setSingleShot(true);
    m_burst.setInterval(kBurstMs);
    connect(&m_burst, &QTimer::timeout, this, &LibraryWatch::takeBurst);
    connect(m_watch, &FolderWatch::changed, this, &LibraryWatch::take);
    connect(&columns, &ColumnState::groupFilled, this, &LibraryWatch::follow);
    follow();
}

LibraryWatch::~LibraryWatch() = default;

void LibraryWatch::follow()
{
    const LibraryState &libraries = m_columns.libraries();
    QStringList shown{libraries.right.libraryFolder};
    if (libraries.twoGroups && libraries.centre.libraryFolder != libraries.right.libraryFolder)
        shown.append(libraries.centre.libraryFolder);
    const QStringList before = m_watch->folders();
    m_watch->setFolders(shown);
    // A folder newly watched may hold what came while it was not: its ignore
    // file and conflicts are seen to at once.
    for (const QString &folder : m_watch->folders()) {
        if (!before.contains(folder))
            take(folder, {QStringLiteral(".stfolder")});
    }
}

void LibraryWatch::take(const QString &folder, const QStringList &names)
{
    FolderNews &news = m_news[folder];
    for (const QString &name : names)
        news.note(name);
    if (!news.any())
        m_news.remove(folder);
    else if (!m_burst.isActive())
        m_burst.start();
}

void LibraryWatch::takeBurst()
{
    const QHash<QString, FolderNews> taken = std::exchange(m_news, {});
    const QStringList watched = m_watch->folders();
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        if (!watched.contains(it.key()) && !it.value().everything)
            continue;
        FolderNews news = it.value();
        if (news.sync || news.everything)
            settleShared(it.key(), news);
        refreshShown(it.key(), news);
    }
    // A folder that went is watched again once a refill has made it anew.
    follow();
    emit burstTaken();
}

void LibraryWatch::settleShared(const QString &folder, FolderNews &news)
{
    keepSyncIgnore(folder);
    if (!maySettle()) {
        m_news[folder].sync = true;
        m_burst.start(kSettleRetryMs);
        return;
    }
    const ConflictOutcome outcome = settleConflicts(m_context.folders.dataFolder, folder);
    if (!outcome.anything())
        return;
    for (const ConflictOutcome::Placed &placed : outcome.placed)
        m_context.changes.report(ClipLocation::group(folder, placed.group));
    if (outcome.catalogueMerged)
        news.catalogue = true;
    const LibraryState &libraries = m_columns.libraries();
    emit conflictsSettled(folder == libraries.right.libraryFolder ? libraries.right.library : libraries.centre.library,
                          outcome);
}

void LibraryWatch::refreshShown(const QString &folder, const FolderNews &news)
{
    const LibraryState &libraries = m_columns.libraries();
    QList<int> reported;
    for (const GroupColumn c : {GroupColumn::Right, GroupColumn::Centre}) {
        const GroupColumnState &state = libraries.column(c);
        if (!m_columns.isShown(c) || state.libraryFolder != folder || reported.contains(state.group))
            continue;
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
