#pragma once

#include "library/GroupNavigator.h"

#include <QObject>

#include <functional>

namespace rovan {

struct AppContext;
struct Platform;
class CapturePoller;
class ColumnState;
class ColumnModel;
class EditWindow;
class GroupControls;

// What the group panel's buttons and name boxes do beyond browsing: naming
// groups and libraries, choosing them, and deleting a library.
class LibraryActions : public QObject
{
    Q_OBJECT
public:
    LibraryActions(AppContext &context, LibraryState &libraries, ColumnModel &model, ColumnState &columns,
                   GroupNavigator &navigator, EditWindow &edit, Platform &platform, CapturePoller &poller);

    void connectTo(GroupControls &controls);
    void deleteLibrary();
    // The chooser of the control column's group or library; a library chosen
    // by its number goes on to the group chooser.
    void chooseGroup();
    void chooseLibrary();
    // The group chooser of one column (a right click on its header).
    void chooseGroupOf(GroupColumn column);
    // Whether a column floats now: the chooser then stays above it.
    std::function<bool()> floatingColumn;
    // The name editor for the control column's group or library.
    void nameGroup();
    void nameLibrary();

private:
    // Opens the name editor on a name box's caption and look, with its
    // bottom-right corner on the main window's; the box's values come back
    // unchanged when the editor is cancelled.
    NameLabel editName(const NameLabel &shown);

    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
    ColumnState &m_columns;
    GroupNavigator &m_navigator;
    EditWindow &m_edit;
    Platform &m_platform;
    CapturePoller &m_poller;
};

} // namespace rovan
