/*
 * Holds what the four columns show in fixed arrays indexed by kind code minus one, and emits a
 * change signal from each setter only when the stored value actually differs, so reloading
 * unchanged files repaints nothing. Slot reads and writes are bounds-checked; header and frame
 * accessors take the kind as one of the four enumerators. Hover and preview state are public
 * fields set by callers, which restoreHoverHighlight and clearPreview then act on.
 */
#include "ColumnModel.h"

namespace rovan {

SlotView readSlot(const QString &descriptionPath)
{
    SlotView view;
    // With no tail the view keeps its defaults: an empty caption on white.
    if (const auto tail = readDescriptionTail(descriptionPath)) {
        view.caption = tail->name;
        view.backColour = tail->colour;
    }
    return view;
}

ColumnModel::ColumnModel(QObject *parent) : QObject(parent)
{
    // Every frame starts in the button-face colour; the group and centre headers get their
    // captions from the loaders.
    m_frames.fill(kButtonFace);
    m_headers[index(ColumnKind::Clipboard)].caption = QStringLiteral("Clipboard");
    m_headers[index(ColumnKind::Palette4)].caption = QStringLiteral("Palette 4");
}

bool ColumnModel::isValidSlot(ColumnKind kind, int slot)
{
    // Codes 1..4 map to indices 0..3, so ColumnKind(0) gives -1 and is rejected, as is a slot of
    // kSlotsPerColumn or more.
    return index(kind) >= 0 && index(kind) < kColumnKinds && slot >= 0 && slot < kSlotsPerColumn;
}

const SlotView &ColumnModel::slot(ColumnKind kind, int slot) const
{
    // A static empty view, so an invalid read still returns a reference that stays valid.
    static const SlotView kNoSlot;
    if (!isValidSlot(kind, slot))
        return kNoSlot;
    return m_slots[index(kind)][slot];
}

void ColumnModel::setSlot(ColumnKind kind, int slot, const SlotView &view)
{
    if (!isValidSlot(kind, slot))
        return;
    SlotView &stored = m_slots[index(kind)][slot];
    // Caption and colour both equal: no write and no signal.
    if (stored == view)
        return;
    stored = view;
    emit slotChanged(int(kind), slot);
}

void ColumnModel::clearColumn(ColumnKind kind)
{
    // Through setSlot, so only slots that held something emit slotChanged.
    for (int s = 0; s < kSlotsPerColumn; ++s)
        setSlot(kind, s, SlotView());
}

bool ColumnModel::slotHoldsClip(ColumnKind kind, int slot) const
{
    if (!isValidSlot(kind, slot))
        return false;
    // The clipboard column is filled by position: slots 0..lastUsedSlot count even with an empty
    // caption.
    if (kind == ColumnKind::Clipboard)
        return slot <= lastUsedSlot;
    return !this->slot(kind, slot).caption.isEmpty();
}

const HeaderView &ColumnModel::header(ColumnKind kind) const
{
    return m_headers[index(kind)];
}

void ColumnModel::setHeader(ColumnKind kind, const HeaderView &view)
{
    if (m_headers[index(kind)] == view)
        return;
    m_headers[index(kind)] = view;
    emit headerChanged(int(kind));
}

quint32 ColumnModel::frameColour(ColumnKind kind) const
{
    return m_frames[index(kind)];
}

void ColumnModel::setFrameColour(ColumnKind kind, quint32 colour)
{
    if (m_frames[index(kind)] == colour)
        return;
    m_frames[index(kind)] = colour;
    emit frameChanged(int(kind));
}

void ColumnModel::setPastingKeyColour(quint32 colour)
{
    if (m_pastingKeyColour == colour)
        return;
    m_pastingKeyColour = colour;
    emit pastingKeyColourChanged();
}

void ColumnModel::restoreHoverHighlight()
{
    // Kind 0 marks nothing to paint back; kinds run 1..4.
    if (hover.kind < 1 || hover.kind > kColumnKinds || hover.slot < 0 || hover.slot >= kSlotsPerColumn)
        return;
    const auto kind = ColumnKind(hover.kind);
    // A copy keeps the caption and replaces only the colour with the saved one.
    SlotView view = slot(kind, hover.slot);
    view.backColour = hover.savedColour;
    setSlot(kind, hover.slot, view);
    // Emitted even when setSlot found nothing changed and stayed silent.
    emit hoverRestored(hover.kind, hover.slot);
}

void ColumnModel::hideActionButtons()
{
    emit actionButtonsHidden();
}

void ColumnModel::clearPreview()
{
    // Only previewed.slot is reset; previewed.kind keeps its last value.
    hideActionButtons();
    previewed.slot = -1;
    restoreHoverHighlight();
}

void ColumnModel::setNameDisplays(const NameLabel &group, const NameLabel &library, const QString &folder)
{
    // Unlike the other setters there is no comparison, so every call emits.
    m_showGroupName = group;
    m_showLibName = library;
    m_showFolder = folder;
    emit nameDisplaysChanged();
}

} // namespace rovan
