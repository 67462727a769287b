#include "ColumnRoom.h"

#include "store/StoreFile.h"

#include <QFile>

namespace rovan {

namespace {

// Moves the clip pair of slot from into slot to, which is free: a crash
// between the two renames leaves one data file and one description, alone in
// the column, which start-up joins again.
void moveClip(const QString &clipsFolder, int from, int to, ColumnModel &model)
{
    const QString targetData = clipsFolder + ClipFiles::clipboardData(to);
    const QString targetDescription = clipsFolder + ClipFiles::clipboardDescription(to);
    // Leftovers in the free slot would make the renames fail.
    removeStoreFile(targetData);
    removeStoreFile(targetDescription);
    // Never QFile::rename: when a rename is refused it copies, through a
    // link if one stands there, which could write outside the store.
    renameStoreFile(clipsFolder + ClipFiles::clipboardData(from), targetData);
    const QString sourceDescription = clipsFolder + ClipFiles::clipboardDescription(from);
    if (QFile::exists(sourceDescription))
        renameStoreFile(sourceDescription, targetDescription);

    model.setSlot(ColumnKind::Clipboard, to, model.slot(ColumnKind::Clipboard, from));
    SlotView emptied = model.slot(ColumnKind::Clipboard, from);
    emptied.backColour = kWhite;
    model.setSlot(ColumnKind::Clipboard, from, emptied);
    if (model.hover.kind == qint16(ColumnKind::Clipboard) && model.hover.slot == from)
        model.hover.slot = qint16(to);
}

} // namespace

void deleteClipboardPair(const QString &clipsFolder, int slot)
{
    removeStoreFile(clipsFolder + ClipFiles::clipboardData(slot));
    removeStoreFile(clipsFolder + ClipFiles::clipboardDescription(slot));
}

void compactClipboardColumn(const QString &clipsFolder, ColumnModel &model)
{
    model.clearPreview();
    int next = 0;
    for (int slot = 0; slot < kSlotsPerColumn; ++slot) {
        if (!QFile::exists(clipsFolder + ClipFiles::clipboardData(slot)))
            continue;
        if (slot != next)
            moveClip(clipsFolder, slot, next, model);
        ++next;
    }
    for (int slot = next; slot < kSlotsPerColumn; ++slot) {
        model.setSlot(ColumnKind::Clipboard, slot, SlotView{});
        if (model.hover.kind == qint16(ColumnKind::Clipboard) && model.hover.slot == slot)
            model.hover.savedColour = kWhite;
    }
    model.lastUsedSlot = next - 1;
}

void scrollClipboardUp(const QString &clipsFolder, ColumnModel &model)
{
    model.clearPreview();
    deleteClipboardPair(clipsFolder, 0);
    for (int i = 1; i < kSlotsPerColumn; ++i)
        moveClip(clipsFolder, i, i - 1, model);
}

void shiftClipboardDown(const QString &clipsFolder, ColumnModel &model)
{
    model.clearPreview();
    if (model.lastUsedSlot >= kSlotsPerColumn - 1)
        deleteClipboardPair(clipsFolder, kSlotsPerColumn - 1);
    for (int i = qMin(model.lastUsedSlot, kSlotsPerColumn - 2); i >= 0; --i)
        moveClip(clipsFolder, i, i + 1, model);
}

} // namespace rovan
