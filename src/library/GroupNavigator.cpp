/*
 * Browses the in-use groups of the control column's library, one click at a time or as a timed
 * run, and also finds the next empty group. A run is driven by a single-shot timer: run shows the
 * first group and arms the timer, each timeout calls step, and step arms it again only while the
 * state still matches its direction. Stop, or a search that finds nothing, ends the run. Every
 * move goes through ColumnState::showGroup, and each change of state emits browseStateChanged for
 * the panel.
 */
#include "GroupNavigator.h"

#include "library/GroupLoading.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

namespace rovan {

namespace {
// Milliseconds between run steps, indexed by speed; runIntervalFor clamps the index to 0..2.
constexpr int kRunIntervals[] = {2000, 1000, 500}; // Slow, Medium, Fast

int runIntervalFor(int speed)
{
    return kRunIntervals[qBound(0, speed, 2)];
}
} // namespace

GroupNavigator::GroupNavigator(AppContext &context, LibraryState &libraries, ColumnModel &model,
                               ColumnState &columns)
    : m_context(context), m_libraries(libraries), m_model(model), m_columns(columns)
{
    // One step per timeout; the step arms the next one while the run lasts.
    m_videoTimer.setSingleShot(true);
    m_videoTimer.setInterval(runIntervalFor(context.settings.record().browseSpeed));
    connect(&m_videoTimer, &QTimer::timeout, this, &GroupNavigator::videoTick);
}

void GroupNavigator::setControlColumn(GroupColumn column)
{
    stopBrowsing();
    m_libraries.controlColumnIsCentre = column == GroupColumn::Centre;
    m_columns.refreshNameDisplays();
}

// Starts from the control column's current group and takes groupsInUse of its library afresh on
// each call.
std::optional<int> GroupNavigator::searchFromCurrent(BrowseDirection direction, bool inUse) const
{
    const GroupColumnState &state = m_libraries.controlColumn();
    return findGroup(groupsInUse(state.libraryFolder), state.group, direction, inUse);
}

void GroupNavigator::step(BrowseDirection direction)
{
    m_model.clearPreview();
    const std::optional<int> group = searchFromCurrent(direction, true);
    // No other group is in use: the step ends any run.
    if (!group) {
        stop();
        return;
    }
    showGroup(controlColumn(), *group);
    const BrowseState running =
        direction == BrowseDirection::Forward ? BrowseState::Forward : BrowseState::Backward;
    // A tick's step has the run's own direction, so this arms the timer for the next tick. A step
    // in the other direction leaves the timer as it was.
    if (m_state == running)
        m_videoTimer.start();
}

void GroupNavigator::run(BrowseDirection direction)
{
    m_model.clearPreview();
    const std::optional<int> group = searchFromCurrent(direction, true);
    if (!group) {
        stop();
        return;
    }
    // The state is set before the group is shown, so browseStateChanged reaches the panel first.
    setState(direction == BrowseDirection::Forward ? BrowseState::Forward : BrowseState::Backward);
    showGroup(controlColumn(), *group);
    m_videoTimer.start();
}

void GroupNavigator::stop()
{
    m_model.clearPreview();
    m_videoTimer.stop();
    setState(BrowseState::Stopped);
}

void GroupNavigator::stopBrowsing()
{
    if (isRunning())
        stop();
}

void GroupNavigator::videoTick()
{
    if (m_state == BrowseState::Forward)
        step(BrowseDirection::Forward);
    else if (m_state == BrowseState::Backward)
        step(BrowseDirection::Backward);
}

void GroupNavigator::nextEmptyGroup()
{
    m_model.clearPreview();
    stopBrowsing();
    // When every other group is in use, nothing changes apart from the stopped run and the cleared
    // preview.
    if (const std::optional<int> group = searchFromCurrent(BrowseDirection::Forward, false))
        showGroup(controlColumn(), *group);
}

void GroupNavigator::setSpeed(int index)
{
    m_videoTimer.setInterval(runIntervalFor(index));
    // The clamped index is saved at once, so the next start reads a valid speed.
    m_context.settings.record().browseSpeed = qint16(qBound(0, index, 2));
    m_context.settings.save();
}

void GroupNavigator::showGroup(GroupColumn column, int group)
{
    m_columns.showGroup(column, group);
}

void GroupNavigator::setState(BrowseState state)
{
    // Emits only on a real change, so repeated stops do not redraw the panel.
    if (m_state == state)
        return;
    m_state = state;
    emit browseStateChanged();
}

} // namespace rovan
