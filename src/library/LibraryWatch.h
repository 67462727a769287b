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

    AppContext &m_context;
    ColumnState &m_columns;
    FolderWatch *m_watch;
    QTimer m_burst;
    QHash<QString, FolderNews> m_news;
};

} // namespace rovan
