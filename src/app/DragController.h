#pragma once

#include "mainwindow/ClipTransfer.h"
#include "mainwindow/ColumnDragDrop.h"

#include <QObject>

namespace rovan {

struct Platform;
class CapturePoller;
class CaptureHold;
class EditWindow;
class GroupNavigator;

// Drags in the main window: a clip or a whole column picked up with the
// left button (move) or the right button (copy), the drop panels that come
// into view, and what a drop on a slot, a column or a panel does.
class DragController : public QObject
{
    Q_OBJECT
public:
    DragController(AppContext &context, ColumnState &columns, EditWindow &edit, Platform &platform,
                   CapturePoller &poller, GroupNavigator &navigator);

    const DragSource &dragSource() const { return m_drag; }
    // Whether a column floats on top (the smaller drop panels then come over it).
    std::function<bool()> onTopMode;
    // The number the Dial button carries: the viewer's, filtered for dialling.
    std::function<QString()> numberToDial;

signals:
    // A whole column was dropped on a bulk-paste area.
    void bulkPasteRequested(const DragSource &drag, bool chooseSpacing);
    // A clip was dropped on the "Edit in" target of favourite program 0..3.
    // Capture stays held until the receiver returns.
    void editInRequested(const DragSource &drag, int program);
    // The Dial button was dropped on a calling-card clip: the joined number
    // is to be dialled (once the drop is over).
    void dialRequested(const QString &number);

private:
    void begin(ColumnKind column, int slot, Qt::MouseButton button);
    void beginDial(Qt::MouseButton button);
    void dropDialButton(const DropTarget &target);
    void drop(const DropTarget &target, const std::shared_ptr<CaptureHold> &hold);
    void dropOnColumn(const DropTarget &target);
    void reportFailure();
    void reportOutcome(ClipTransfer::Result result);

    AppContext &m_context;
    ColumnState &m_columns;
    ColumnModel &m_model;
    EditWindow &m_edit;
    Platform &m_platform;
    CapturePoller &m_poller;
    GroupNavigator &m_navigator;
    ClipTransfer m_transfer;
    DragSource m_drag;
    QString m_numberToDial;
    std::optional<DropTarget> m_dropped;
    bool m_failureReported = false;
};

} // namespace rovan
