#pragma once

#include "store/SharedLibrary.h"
#include "store/StoreFolders.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

namespace rovan {

class ColumnState;
class FolderWatch;
struct AppContext;

// What the notices of one library folder ask for, gathered over a burst.
struct FolderNews {
    GroupsInUse groups;     // groups whose clip files changed
    bool catalogue = false; // the group names changed
    bool sync = false;      // Syncthing's marker or ignore file, or a conflict copy
    bool everything = false;

    // Adds what a change of one entry means; names that are not the
    // library's (Syncthing's temporaries, staged copies, memos) mean nothing.
    void note(const QString &name);
    bool any() const { return groups.any() || catalogue || sync || everything; }
};

// Keeps the group columns in step with library folders that change from
// outside (another machine through Syncthing, a copy from a shell). The
// folders the columns show are watched; the notices of a burst are taken
// together 200 ms after its first one, and then every shown group whose files
// no longer stand as they were read is reported through the store's change
// reports, so the columns read it again. A shared folder keeps its ignore
// file, and its conflict copies are settled as clips.
class LibraryWatch : public QObject
{
    Q_OBJECT
public:
    LibraryWatch(AppContext &context, ColumnState &columns, QObject *parent = nullptr);
    ~LibraryWatch() override;

    // Conflicts are placed only while this allows it (not while a drag or
    // the editor holds capture); they wait until then.
    std::function<bool()> maySettle = [] { return true; };

    static constexpr int kBurstMs = 200;
    static constexpr int kSettleRetryMs = 1000;
    // Syncthing keeps the losing side of a conflict on one machine, by
    // renaming the file there, and then carries that copy to the others like
    // any file. The machine that made it places it at once (it finds the
    // inode it last saw under the clip's own name); a copy that came from
    // elsewhere is left this long for its own machine to place, and only
    // then placed here (its own machine's program may not be running).
    int foreignConflictWaitMs = 30000;

signals:
    void conflictsSettled(int library, const rovan::ConflictOutcome &outcome);
    // The notices of a burst were taken and every column that needed it refreshed.
    void burstTaken();

private:
    void follow();
    void take(const QString &folder, const QStringList &names);
    void takeBurst();
    void settleShared(const QString &folder, FolderNews &news);
    void refreshShown(const QString &folder, const FolderNews &news);
    void rememberFiles(const QString &folder);
    bool mayTakeConflict(const QString &folder, const QString &conflictName);

    AppContext &m_context;
    ColumnState &m_columns;
    FolderWatch *m_watch;
    QTimer m_burst;
    QHash<QString, FolderNews> m_news;
    // Per watched folder: the store's files by inode as they stood after the
    // last burst, and when each conflict copy from elsewhere was first seen.
    struct FolderMemory {
        QHash<quint64, QString> namesByInode;
        QHash<QString, qint64> foreignSeenMs;
    };
    QHash<QString, FolderMemory> m_memory;
};

} // namespace rovan
