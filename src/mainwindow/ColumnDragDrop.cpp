/*
 * Turns mouse input on watched widgets into drag requests, and drops on the window into drop
 * targets. The window's filter accepts only drags carrying the program's own MIME type. It maps
 * the drop point to a target by walking up from the widget under it and reading widget properties.
 * The filters on slots, headers, panels and the Dial button record a press. Once the pointer
 * travels past a threshold with a button held, they request a drag of that slot, that column or
 * the Dial number. m_pressPos, m_pressButton and m_pressed carry the press from MouseButtonPress
 * to MouseMove.
 */
#include "ColumnDragDrop.h"

#include "DropPanels.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace rovan {

namespace {
// Pointer travel, in either direction, that turns a press into a drag.
constexpr int kDragThresholdTwips = 50;
} // namespace

ColumnDragDrop::ColumnDragDrop(QWidget &window, ColumnModel &model, DropPanels &panels)
    : QObject(&window), m_window(window), m_model(model), m_panels(panels)
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // Each drop panel and the children it holds at this moment get tracking and the filter;
    // children added later are not watched.
    for (QWidget *panel :
         {static_cast<QWidget *>(panels.trash()), static_cast<QWidget *>(panels.editIn()),
          static_cast<QWidget *>(panels.bulkPanel()), static_cast<QWidget *>(panels.trash2(0)),
          static_cast<QWidget *>(panels.floatingBulkPanel())}) {
        // Mouse tracking makes MouseMove arrive with no button held, which pointerMovedFree relies
        // on.
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
        for (QWidget *child : panel->findChildren<QWidget *>()) {
            child->setMouseTracking(true);
            child->installEventFilter(this);
        }
    }
}

void ColumnDragDrop::watch(QWidget *widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void ColumnDragDrop::watchDialButton(QWidget *button)
{
    m_dialButton = button;
    watch(button);
}

DropTarget ColumnDragDrop::targetAt(const QPoint &windowPos) const
{
    // Walks from the deepest widget up to the window, and the first ancestor that matches decides.
    // So a slot inside a column frame counts as the slot, not the whole column.
    for (QWidget *widget = m_window.childAt(windowPos); widget && widget != &m_window;
         widget = widget->parentWidget()) {
        // A widget marked with pastingKey yields the empty target, which is not a place to drop.
        if (widget->property("pastingKey").isValid())
            return {};
        if (const QVariant kind = widget->property("columnKind"); kind.isValid())
            return {DropTarget::Slot, ColumnKind(kind.toInt()), widget->property("slot").toInt()};
        // A header or a frame stands for the whole column, with slot -1.
        for (const char *column : {"headerKind", "frameKind"}) {
            if (const QVariant kind = widget->property(column); kind.isValid())
                return {DropTarget::Column, ColumnKind(kind.toInt()), -1};
        }
        if (widget == m_panels.trash() || widget == m_panels.trash2(0) || widget == m_panels.trash2(1))
            return {DropTarget::Delete};
        if (widget == m_panels.bulkChoosingSpacing() || widget == m_panels.floatingChoosingSpacing())
            return {DropTarget::BulkChoosingSpacing};
        if (widget == m_panels.bulkLastSpacing() || widget == m_panels.floatingLastSpacing())
            return {DropTarget::BulkLastSpacing};
        // The "Edit in" target's index travels in the slot.
        if (const QVariant program = widget->property("editIn"); program.isValid())
            return {DropTarget::EditIn, ColumnKind::Clipboard, program.toInt()};
    }
    return {};
}

bool ColumnDragDrop::filterWindowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Only drags begun here: other applications' drops are not clips.
        if (drag->mimeData()->hasFormat(QLatin1String(kMimeType))) {
            drag->acceptProposedAction();
            if (event->type() == QEvent::DragEnter)
                emit dragEntered();
        } else {
            drag->ignore();
        }
        // The event is consumed whether accepted or ignored, so the window itself never handles a
        // drag move.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // A drop without the program's type is not filtered, and goes on to the window's own
        // handling.
        if (!drop->mimeData()->hasFormat(QLatin1String(kMimeType)))
            return false;
        drop->acceptProposedAction();
        emit dropped(targetAt(drop->position().toPoint()));
        return true;
    }
    default: return false;
    }
}

bool ColumnDragDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window)
        return filterWindowEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press on any watched widget is recorded; returning false lets the widget handle the
        // click as usual.
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressButton = mouse->button();
        m_pressed = watched;
        if (watched == m_dialButton)
            emit dialButtonPressed();
        return false;
    }
    // The release forgets the press, so a later move with a button held needs a fresh press before
    // it can drag.
    case QEvent::MouseButtonRelease: m_pressed = nullptr; return false;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // With no button held this is only hovering; it is reported except over the Dial button.
        if (mouse->buttons() == Qt::NoButton) {
            if (watched != m_dialButton)
                emit pointerMovedFree();
            return false;
        }
        // Only the widget that received the press can start a drag.
        if (watched != m_pressed)
            return false;
        const QPoint travel = mouse->globalPosition().toPoint() - m_pressPos;
        // While the travel stays under the threshold on both axes, this is still a click, not a
        // drag.
        if (qAbs(travel.x()) < px(kDragThresholdTwips) && qAbs(travel.y()) < px(kDragThresholdTwips))
            return false;
        // Cleared so that one press yields at most one drag request.
        m_pressed = nullptr;
        if (watched == m_dialButton) {
            // The drag takes the release: the button must not stay pressed.
            if (auto *button = qobject_cast<QAbstractButton *>(m_dialButton))
                button->setDown(false);
            emit dialDragRequested(m_pressButton);
        } else if (const QVariant kind = watched->property("columnKind"); kind.isValid()) {
            const int slot = watched->property("slot").toInt();
            // Only a slot that holds a clip can be dragged.
            if (!m_model.slot(ColumnKind(kind.toInt()), slot).caption.isEmpty())
                emit dragRequested(ColumnKind(kind.toInt()), slot, m_pressButton);
        } else if (const QVariant header = watched->property("headerKind"); header.isValid()) {
            // An empty clipboard column has nothing to carry.
            const ColumnKind column = ColumnKind(header.toInt());
            // A clipboard header can be dragged only when the clipboard has a used slot; other
            // headers always can.
            if (column != ColumnKind::Clipboard || m_model.lastUsedSlot >= 0)
                emit dragRequested(column, -1, m_pressButton);
        }
        // Always false, so the watched widgets still receive their moves.
        return false;
    }
    default: return false;
    }
}

} // namespace rovan
