#pragma once

#include "library/GroupBrowsing.h"
#include "library/LibraryState.h"

#include <QObject>
#include <QTimer>

namespace rovan {

struct AppContext;
class ColumnState;
class ColumnModel;

// The group controls: stepping and running through the groups in use,
// jumping to an empty group, and showing a chosen group, always on the
// control column (the right group column, or the centre one in Two Groups).
class GroupNavigator : public QObject
{
    Q_OBJECT
public:
    enum class BrowseState { Stopped, Forward, Backward };

    GroupNavigator(AppContext &context, LibraryState &libraries, ColumnModel &model, ColumnState &columns);

    BrowseState browseState() const { return m_state; }
    bool isRunning() const { return m_state != BrowseState::Stopped; }
    GroupColumn controlColumn() const
    {
        return m_libraries.controlColumnIsCentre ? GroupColumn::Centre : GroupColumn::Right;
    }
    void setControlColumn(GroupColumn column);
    // Milliseconds between two steps of a run.
    int runInterval() const { return m_videoTimer.interval(); }

    // ">" and "<": the next group in use; none left stops a run.
    void step(BrowseDirection direction);
    // ">>" and "<<": keep stepping at the browse speed until stopped.
    void run(BrowseDirection direction);
    // "Stop".
    void stop();
    // What every other action of the main window does first.
    void stopBrowsing();
    // "Next Empty Group": the next group after the current one that holds
    // nothing; with all groups in use nothing changes.
    void nextEmptyGroup();
    // "Slow", "Medium", "Fast" (0, 1, 2): saved with the settings.
    void setSpeed(int index);

    // Shows group g in a group column and remembers it for that library.
    void showGroup(GroupColumn column, int group);

signals:
    void browseStateChanged();

private:
    void videoTick();
    std::optional<int> searchFromCurrent(BrowseDirection direction, bool inUse) const;
    void setState(BrowseState state);

    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
    ColumnState &m_columns;
    BrowseState m_state = BrowseState::Stopped;
    QTimer m_videoTimer;
};

} // namespace rovan
