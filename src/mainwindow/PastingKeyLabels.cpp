/*
 * Creates the pasting-key labels that sit to the left of one column's slots, and moves them
 * between columns. createFirstLabels must run before place, remove, setColour or label, since each
 * of them reads m_first. place makes the model's requested column current, shows that column's
 * first label and makes the other keys as copies of its size and palette, shifting each slot right
 * and narrowing it by the key's width. remove uses the first label's width to undo that shift,
 * then deletes the keys it made. m_placed makes a second place or a second remove return at once,
 * and move chains remove and place.
 */
#include "PastingKeyLabels.h"

#include "NamedControl.h"
#include "SlotActions.h"
#include "StoredColour.h"
#include "Twips.h"

#include <QLabel>

namespace rovan {

namespace {
// Sizes are in twips and px turns them into pixels: 252 x 240 twips becomes 17 x 16 pixels at 15
// twips per pixel.
constexpr int kKeyWidth = 252;
constexpr int kKeyHeight = 240;
constexpr int kSmallFontKeyHeight = 250;
constexpr double kKeyFontPoints = 6.6;
} // namespace

PastingKeyLabels::PastingKeyLabels(ColumnModel &model, const SlotGrid &slotLabels)
    : m_model(model), m_slots(&slotLabels)
{}

// With a model label, the new key takes the model's size and palette, so keys made in place match
// the first key of their column; without one it gets the default key size.
QLabel *PastingKeyLabels::makeLabel(QWidget *parent, int slot, const QLabel *model) const
{
    const QString key = pastingKeyText(slot);
    auto *label = addControl<QLabel>(parent, {.objectName = "PastingKey",
                                              .caption = key,
                                              .spoken = QStringLiteral("Pasting key ") + key.trimmed()});
    // Nothing can be dropped on a pasting key, only on the slot beside it.
    label->setProperty("pastingKey", slot);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QFont font = label->font();
    font.setPointSizeF(kKeyFontPoints);
    label->setFont(font);
    if (model) {
        label->resize(model->size());
        label->setPalette(model->palette());
    } else {
        label->resize(px(kKeyWidth), px(kKeyHeight));
    }
    return label;
}

void PastingKeyLabels::createFirstLabels()
{
    for (int k = 0; k < kColumnKinds; ++k) {
        // Each column's first key is parented and placed like that column's slot 0, and stays
        // hidden until place shows it and narrows the slot.
        QLabel *first = makeLabel((*m_slots)[k][0]->parentWidget(), 0, nullptr);
        first->move((*m_slots)[k][0]->pos());
        first->hide();
        m_first[k] = first;
    }
    // setColour walks every entry of m_first, so it can only run once the loop has filled them
    // all.
    setColour(m_model.pastingKeyColour());
}

void PastingKeyLabels::applySmallFontLayout()
{
    // Palette 4 is left out, so its first key stays 240 twips high.
    for (ColumnKind kind : {ColumnKind::Clipboard, ColumnKind::Centre, ColumnKind::Group})
        m_first[index(kind)]->resize(px(kKeyWidth), px(kSmallFontKeyHeight));
}

void PastingKeyLabels::place()
{
    if (m_placed)
        return;
    // Column kinds count from 1, as index() assumes, so a current value of 1 picks m_first[0].
    m_model.pastingKeys.current = m_model.pastingKeys.requested;
    const int k = m_model.pastingKeys.current - 1;
    QLabel *first = m_first[k];
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        QLabel *slot = (*m_slots)[k][s];
        // Slot 0 reuses the first key; every other key is new and is appended in slot order, so
        // m_created[s - 1] is the key of slot s, which is what label() relies on.
        QLabel *key = s == 0 ? first : makeLabel(slot->parentWidget(), s, first);
        if (s > 0)
            m_created.append(key);
        key->move(slot->pos());
        // With a 17-pixel key, a slot at x 0 and 180 wide becomes x 17 and 163 wide; remove adds
        // the same width back.
        slot->setGeometry(slot->x() + key->width(), slot->y(), slot->width() - key->width(), slot->height());
        key->show();
        key->raise();
    }
    m_placed = true;
}

void PastingKeyLabels::remove()
{
    if (!m_placed)
        return;
    const int k = m_model.pastingKeys.current - 1;
    // All keys share one width because they copy the first key's size, so the first key's width
    // undoes every slot's shift.
    const int width = m_first[k]->width();
    m_first[k]->hide();
    for (QLabel *slot : (*m_slots)[k])
        slot->setGeometry(slot->x() - width, slot->y(), slot->width() + width, slot->height());
    qDeleteAll(m_created);
    m_created.clear();
    m_placed = false;
}

void PastingKeyLabels::setColour(quint32 colour)
{
    for (QLabel *first : m_first) {
        QPalette palette = first->palette();
        palette.setColor(QPalette::Window, storedColour(colour, palette));
        first->setPalette(palette);
    }
    // The made keys copy the current column's first-key palette after it has been recoloured
    // above, so they follow the new colour too.
    for (QLabel *label : m_created)
        label->setPalette(m_first[m_model.pastingKeys.current - 1]->palette());
}

QLabel *PastingKeyLabels::label(ColumnKind kind, int slot) const
{
    // When the keys are not placed on this column, only slot 0 has a label (the hidden first key)
    // and every other slot gets null; QList::value also gives null for an index past the made
    // keys.
    if (!m_placed || m_model.pastingKeys.current != qint16(kind))
        return slot == 0 ? m_first[index(kind)] : nullptr;
    return slot == 0 ? m_first[index(kind)] : m_created.value(slot - 1);
}

} // namespace rovan
