#pragma once

#include "mainwindow/ColumnModel.h"

#include <QList>

#include <array>

class QLabel;
class QWidget;

namespace rovan {

using SlotGrid = std::array<std::array<QLabel *, kSlotsPerColumn>, kColumnKinds>;

// The pasting-key labels (" A" to " 4") beside the slots of one column at a
// time: placing them narrows the column's slots to make room on their left,
// removing them widens the slots back. Label 0 of each column exists
// throughout (hidden while the keys are elsewhere); labels 1 to 29 exist only
// while placed.
class PastingKeyLabels
{
public:
    PastingKeyLabels(ColumnModel &model, const SlotGrid &slotLabels);

    // The first label of each column, created at the slot's place, hidden.
    void createFirstLabels();
    void place();  // on the requested column of the model's PastingKeyColumn
    void remove(); // from the column now showing them
    void move()
    {
        remove();
        place();
    }
    void setColour(quint32 colour);
    // At 15 twips per pixel the first label of the clipboard, centre and
    // group columns is 250 twips high, as their slots are.
    void applySmallFontLayout();

    QLabel *label(ColumnKind kind, int slot) const;
    bool placed() const { return m_placed; }

private:
    static int index(ColumnKind kind) { return int(kind) - 1; }
    QLabel *makeLabel(QWidget *parent, int slot, const QLabel *model) const;

    ColumnModel &m_model;
    const SlotGrid *m_slots;
    std::array<QLabel *, kColumnKinds> m_first{};
    QList<QLabel *> m_created;
    bool m_placed = false;
};

} // namespace rovan
