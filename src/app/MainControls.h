#pragma once

#include "mainwindow/SlotActions.h"
#include "mainwindow/WindowModeController.h"

#include <QObject>

#include <functional>

namespace rovan {

struct AppContext;
struct LibraryState;
struct Platform;
class CapturePoller;
class ColumnState;
class EditWindow;
class GroupControls;
class GroupNavigator;
class LibraryActions;
class SearchController;
class SlotReleaseHandler;

// The main window driven by mouse and keyboard beyond the slots: the column
// headers and window modes, the control panel's menu, the keys released
// over the window, and the hidden focus holder.
class MainControls : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        AppContext &context;
        LibraryState &libraries;
        ColumnModel &model;
        ColumnState &columns;
        EditWindow &edit;
        Platform &platform;
        CapturePoller &poller;
        GroupNavigator &navigator;
        GroupControls &groupControls;
        LibraryActions &libraryActions;
        SlotReleaseHandler &slotReleases;
        SearchController &search;
    };
    explicit MainControls(const Parts &parts);

    WindowModeController &modes() { return m_modes; }
    // "Prog 1" to "Prog 4" start favourite program 1..4 (set by the program).
    std::function<void(int index)> startFavouriteProgram;
    std::function<void()> openOptions;
    std::function<void()> openFaq;
    std::function<void()> openAbout;
    // A menu button of the control panel, by its index.
    void pressMenu(int index);

private:
    void keyReleased(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    void headerReleased(ColumnKind kind, MouseButton button);
    void switchPalette();
    void toggleTwoGroups();
    bool explainOnTopMode();
    void activateTarget();
    void movePastingKeys(qint16 column);

    Parts m_parts;
    WindowModeController m_modes;
};

} // namespace rovan
