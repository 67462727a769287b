/*
 * Runs every drag out of the main window's columns and out of the Dial button, from pick-up to
 * what the drop does. The constructor wires the column widget's drag signals. begin and beginDial
 * fill m_drag, show the drop panels and run a blocking QDrag; during the drag the dropped signal
 * only records the target in m_dropped. Once exec returns, drop or dropDialButton acts on that
 * target through ClipTransfer, asks before an overwrite and hides the panels. Work that opens
 * another window is queued so it runs after the drag has ended, and a failed transfer is reported
 * at most once per controller.
 */
#include "DragController.h"

#include "StateReport.h"
#include "capture/CapturePoller.h"
#include "library/GroupNavigator.h"
#include "mainwindow/CallingCard.h"
#include "mainwindow/DragContent.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/OverwriteForm.h"
#include "platform/DibImage.h"
#include "platform/Platform.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>

namespace rovan {

// Every argument is kept by reference, so context, columns, window, platform, poller and navigator
// must outlive the controller; m_model is taken from columns.model() once, here.
DragController::DragController(AppContext &context, ColumnState &columns, EditWindow &edit, Platform &platform,
                               CapturePoller &poller, GroupNavigator &navigator)
    : m_context(context),
      m_columns(columns),
      m_model(columns.model()),
      m_edit(edit),
      m_platform(platform),
      m_poller(poller),
      m_navigator(navigator),
      m_transfer(context, columns)
{
    ColumnDragDrop &dragDrop = edit.dragDrop();
    connect(&dragDrop, &ColumnDragDrop::dragRequested, this, &DragController::begin);
    connect(&dragDrop, &ColumnDragDrop::dialDragRequested, this, &DragController::beginDial);
    connect(&dragDrop, &ColumnDragDrop::dialButtonPressed, &navigator, &GroupNavigator::stopBrowsing);
    connect(&dragDrop, &ColumnDragDrop::pointerMovedFree, this, [this] { m_edit.dropPanels().hideAll(); });
    connect(&dragDrop, &ColumnDragDrop::dragEntered, this, [] {
        if (StateReport::enabled())
            StateReport::line("drag entered");
    });
    // The dropped signal arrives while drag->exec is still running, so only the target is stored;
    // begin or beginDial acts on it once exec has returned.
    connect(&dragDrop, &ColumnDragDrop::dropped, this,
            [this](const DropTarget &target) { m_dropped = target; });
}

void DragController::begin(ColumnKind column, int slot, Qt::MouseButton button)
{
    m_navigator.stopBrowsing();
    m_model.clearPreview();
    // The right button maps to 2, the middle button to 4, and every other button, left included,
    // to 1.
    m_drag.button = button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 1;
    // A negative slot means a whole column is dragged and slot 0 or above means one clip; the drag
    // kind is chosen from that and from whether two groups are shown.
    const bool oneClip = slot >= 0;
    const bool twoGroups = m_columns.libraries().twoGroups;
    m_drag.kind = oneClip ? clipDragKind(column, twoGroups) : columnDragKind(column, twoGroups);
    m_drag.slot = qint16(slot);
    m_drag.picked = m_columns.pick(column, slot);
    // No clip moves while the drag and what its drop asks for last.
    auto hold = std::make_shared<CaptureHold>(m_poller);
    DropPanels &panels = m_edit.dropPanels();
    // The full trash panel comes up when there is no on-top callback or it returns false. In
    // on-top mode a clip gets the smaller trash panel, with 2 for slots above 19 (slot 20 gives 2,
    // slot 5 gives 1), and a column gets the bulk frame.
    if (!onTopMode || !onTopMode())
        panels.showTrash(oneClip);
    else if (oneClip)
        panels.showTrash2(slot > 19 ? 2 : 1);
    else
        panels.showBulkFrame();

    // Qt deletes the drag itself once it is over.
    auto *drag = new QDrag(&m_edit);
    // Only a single clip puts its data file's path into the drag content; a column drag carries an
    // empty string.
    QMimeData *content = dragContent(oneClip ? m_transfer.slotFiles(column, slot).data : QString());
    const Qt::DropActions actions = offeredDropActions(*content);
    drag->setMimeData(content);
    // Cleared so that a target left over from an earlier drag is never acted on when this drag
    // ends with no drop.
    m_dropped.reset();
    if (StateReport::enabled())
        StateReport::line(oneClip ? "drag clip" : "drag column");
    // Copy is proposed when the drag copies or the content offers no move, and move otherwise; for
    // example, a drag that does not copy, over content that offers move, proposes move.
    drag->exec(actions, m_drag.copies() || !(actions & Qt::MoveAction) ? Qt::CopyAction : Qt::MoveAction);
    // hold is passed on so that an Edit in drop can keep capture held after this function returns.
    if (m_dropped)
        drop(*m_dropped, hold);
}

void DragController::beginDial(Qt::MouseButton button)
{
    m_navigator.stopBrowsing();
    // Read once at pick-up, so the number dialled is the one that stood when the drag began.
    m_numberToDial = numberToDial ? numberToDial() : QString();
    m_drag.button = button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 1;
    m_drag.kind = DragKind::DialButton;
    m_drag.slot = -1;
    // Cleared so that no clip picked by an earlier drag is left in m_drag.
    m_drag.picked = {};
    auto *drag = new QDrag(&m_edit);
    drag->setMimeData(dragContent(QString()));
    m_dropped.reset();
    if (StateReport::enabled())
        StateReport::line("drag dial");
    // Both copy and move are offered, and copy is proposed.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (m_dropped)
        dropDialButton(*m_dropped);
}

// The calling-card rule: on a clip of any column but the clipboard column
// that holds a telephone-style text, the clip's number is dialled first and
// the dragged one after it. Anything else takes nothing.
void DragController::dropDialButton(const DropTarget &target)
{
    if (StateReport::enabled())
        StateReport::line("dropped");
    if (target.type != DropTarget::Slot || target.column == ColumnKind::Clipboard)
        return;
    m_edit.holdFocus();
    const QByteArray description = readDescription(m_transfer.slotFiles(target.column, target.slot).description);
    // If callingCardNumber gives no number, the drop does nothing.
    const std::optional<QString> number = callingCardNumber(description, m_numberToDial);
    if (!number)
        return;
    // The dialling window is modal: it comes once this drop has returned.
    QMetaObject::invokeMethod(this, [this, number = *number] { emit dialRequested(number); },
                              Qt::QueuedConnection);
}

void DragController::drop(const DropTarget &target, const std::shared_ptr<CaptureHold> &hold)
{
    switch (target.type) {
    case DropTarget::Slot:
        // A single clip goes through dropClip; a whole column dropped on a slot is handled as a
        // drop on that slot's column.
        if (isSingleClip(m_drag.kind)) {
            ClipTransfer::Result result = m_transfer.dropClip(m_drag, target.column, target.slot);
            // AskOverwrite is settled by the overwrite form: Yes stores over the slot, No turns
            // the result into Refused, which reportOutcome passes over without a word.
            if (result == ClipTransfer::Result::AskOverwrite)
                result = OverwriteForm::ask(&m_edit, *m_platform.sound)
                             ? m_transfer.overwrite(m_drag, target.column, target.slot)
                             : ClipTransfer::Result::Refused;
            reportOutcome(result);
        } else {
            dropOnColumn(target);
        }
        break;
    case DropTarget::Column:
        if (isWholeColumn(m_drag.kind))
            dropOnColumn(target);
        break;
    case DropTarget::Delete: reportOutcome(m_transfer.deleteDragged(m_drag)); break;
    case DropTarget::BulkChoosingSpacing:
    case DropTarget::BulkLastSpacing:
        if (isWholeColumn(m_drag.kind)) {
            // The panels go first: they must not stand over the spacing window or the paste.
            m_edit.dropPanels().hideAll();
            emit bulkPasteRequested(m_drag, target.type == DropTarget::BulkChoosingSpacing);
        }
        break;
    case DropTarget::EditIn:
        // The program is started and the clip pasted into it once this drop is over.
        if (isSingleClip(m_drag.kind))
            QMetaObject::invokeMethod(this, [this, drag = m_drag, program = target.slot, hold] {
                emit editInRequested(drag, program);
            }, Qt::QueuedConnection);
        break;
    case DropTarget::None: break;
    }
    // Only a single clip dropped on Edit in leaves the panels up; every other drop, including one
    // that did nothing, hides them.
    if (target.type != DropTarget::EditIn || !isSingleClip(m_drag.kind))
        m_edit.dropPanels().hideAll();
    if (StateReport::enabled())
        StateReport::line("dropped");
}

void DragController::reportOutcome(ClipTransfer::Result result)
{
    // Only Failed brings up a message; every other result passes without one.
    if (result == ClipTransfer::Result::Failed)
        reportFailure();
    // The dragged clip went away while it was dragged: nothing was done.
    if (result == ClipTransfer::Result::Gone && StateReport::enabled())
        StateReport::line("drop gone");
}

void DragController::dropOnColumn(const DropTarget &target)
{
    // The source column's header shows a wait cursor while the transfer runs. sourceColumnOf is
    // dereferenced, so this relies on every column drag kind having a source column.
    m_edit.header(*sourceColumnOf(m_drag.kind))->setCursor(Qt::WaitCursor);
    reportOutcome(m_transfer.dropColumn(m_drag, target.column));
    m_edit.header(*sourceColumnOf(m_drag.kind))->setCursor(Qt::PointingHandCursor);
}

// Said once a run: the source clips stay where they were.
void DragController::reportFailure()
{
    // std::exchange returns the old flag, so every failure after the first in this controller's
    // life returns here.
    if (std::exchange(m_failureReported, true))
        return;
    const QString text = QStringLiteral("Clips could not be stored in this folder; they were left where they "
                                        "were.\n\n%1")
                             .arg(m_transfer.failedFolder);
    // The box is not modal and deletes itself on close, so the drop finishes without waiting for
    // the user; plain text keeps the folder path from being read as markup.
    auto *box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Clipboard"), text, QMessageBox::Ok, &m_edit);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace rovan
