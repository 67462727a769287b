#pragma once

#include "library/GroupNavigator.h"

#include <QObject>

namespace rovan {

struct AppContext;
struct Platform;
class CapturePoller;
class ColumnLoader;
class ColumnModel;
class EditWindow;
class GroupControls;

// What the group panel's buttons and name boxes do beyond browsing: naming
// groups and libraries, choosing them, and deleting a library.
class LibraryActions : public QObject
{
    Q_OBJECT
public:
    LibraryActions(AppContext &context, LibraryState &libraries, ColumnModel &model, ColumnLoader &loader,
                   GroupNavigator &navigator, EditWindow &edit, Platform &platform, CapturePoller &poller);

    void connectTo(GroupControls &controls);
    void deleteLibrary();

private:
    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
    ColumnLoader &m_loader;
    GroupNavigator &m_navigator;
    EditWindow &m_edit;
    Platform &m_platform;
    CapturePoller &m_poller;
};

} // namespace rovan
