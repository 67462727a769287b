#pragma once

#include "mainwindow/ColumnModel.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace rovan {

class DropPanels;

// Where a drag was dropped on the main window.
struct DropTarget {
    enum Type { None, Slot, Column, Delete, BulkChoosingSpacing, BulkLastSpacing, EditIn };
    Type type = None;
    ColumnKind column = ColumnKind::Clipboard;
    int slot = -1; // for EditIn: which of the four targets, 0..3
};

// Watches the slots and headers for the pointer travel that turns a press
// into a drag, and the main window for drops: it says what was dragged from
// where, and on what it was dropped. Slots, headers and frames carry the
// properties "columnKind"/"slot", "headerKind" and "frameKind".
class ColumnDragDrop : public QObject
{
    Q_OBJECT
public:
    // The private type that marks a drag begun in this window.
    static constexpr auto kMimeType = "application/x-rovan-clip-drag";

    ColumnDragDrop(QWidget &window, ColumnModel &model, DropPanels &panels);

    // Slot labels and headers report presses and moves here.
    void watch(QWidget *widget);
    // The Dial button: a press on it, and travel with a button held, which
    // drags its telephone number.
    void watchDialButton(QWidget *button);
    DropTarget targetAt(const QPoint &windowPos) const;

signals:
    // slot is -1 for a header (the whole column).
    void dragRequested(ColumnKind column, int slot, Qt::MouseButton button);
    void dialButtonPressed();
    void dialDragRequested(Qt::MouseButton button);
    // The pointer moved over a slot, a header or a drop panel with no button held.
    void pointerMovedFree();
    // A drag of ours came over the window (the desktop carries it now).
    void dragEntered();
    void dropped(const DropTarget &target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool filterWindowEvent(QEvent *event);

    QWidget &m_window;
    ColumnModel &m_model;
    DropPanels &m_panels;
    QPoint m_pressPos;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QObject *m_pressed = nullptr;
    QWidget *m_dialButton = nullptr;
};

} // namespace rovan
