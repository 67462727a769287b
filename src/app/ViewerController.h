#pragma once

#include "mainwindow/DragSource.h"
#include "platform/WindowSystem.h"
#include "viewer/ContentDetection.h"
#include "viewer/Launchers.h"

#include <QObject>
#include <QTimer>

namespace rovan {

struct AppContext;
struct LibraryState;
struct Platform;
class ActionButtons;
class CapturePoller;
class ClipViewer;
class ColumnModel;
class ColumnState;
class EditWindow;
class PasteEngine;
class SlotReleaseHandler;

// The viewer at work: the clip under the pointer shown in it, its slot
// highlighted and its action button placed; the swap with the control panel;
// the action buttons, the favourite programs and the "Edit in" drop.
class ViewerController : public QObject
{
    Q_OBJECT
public:
    ViewerController(AppContext &context, ColumnState &columns, EditWindow &edit, Platform &platform,
                     SlotReleaseHandler &releases, CapturePoller &poller, PasteEngine &engine);

    ClipViewer &viewer() { return *m_viewer; }
    // "Prog 1" to "Prog 4": favourite program 1..4 started without a clip.
    void startFavouriteProgram(int index);
    // A clip dropped on "Edit in" target 0..3: its program is started and
    // the clip pasted into it.
    void editIn(const DragSource &drag, int program);
    // Shows the dialling window modally and dials the number in it.
    void dial(const QString &number);
    // The number the Dial button dials: the viewer text, filtered.
    QString numberToDial() const;

signals:
    // The viewer shows a slot's clip, with this action button ("" for none).
    void previewShown(int kind, int slot, const QString &button);
    void launched(ViewerAction action, bool started);
    // The dialling window's status line shows a new text.
    void dialStatus(const QString &status);

private:
    void slotHovered(ColumnKind kind, int slot, Qt::KeyboardModifiers modifiers);
    void showControlPanel(bool shown);
    void watchControlPanel();
    void actionReleased(ViewerAction action);
    // True once a window other than the one in front before, and none of
    // ours, is in front; false after a bound.
    bool waitForNewWindow(WindowId before);

    AppContext &m_context;
    ColumnState &m_columns;
    const LibraryState &m_libraries;
    ColumnModel &m_model;
    EditWindow &m_edit;
    Platform &m_platform;
    SlotReleaseHandler &m_releases;
    CapturePoller &m_poller;
    PasteEngine &m_engine;
    ClipViewer *m_viewer = nullptr;
    ActionButtons *m_buttons = nullptr;
    Launchers m_launchers;
    QTimer m_controlFrameTimer; // TimerControlFrame
};

} // namespace rovan
