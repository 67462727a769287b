#include "SlotActions.h"

#include <QFileInfo>

namespace rovan {

QString pastingKeyText(int slot)
{
    constexpr int kLetters = 26;
    const QChar key = slot < kLetters ? QChar('A' + slot) : QChar('1' + slot - kLetters);
    return QLatin1Char(' ') + key;
}

QString clipDataPath(ColumnKind kind, int slot, const StoreFolders &folders, const LibraryState &libraries,
                     int currentPalette)
{
    switch (kind) {
    case ColumnKind::Clipboard: return folders.clipsFolder + ClipFiles::clipboardData(slot);
    case ColumnKind::Palette4: return folders.clipsFolder + ClipFiles::paletteData(kPalette4Digit, slot);
    case ColumnKind::Centre:
        if (libraries.twoGroups)
            return libraries.centre.libraryFolder + ClipFiles::groupData(libraries.centre.group, slot);
        return folders.clipsFolder + ClipFiles::paletteData(currentPalette, slot);
    case ColumnKind::Group:
        return libraries.right.libraryFolder + ClipFiles::groupData(libraries.right.group, slot);
    }
    return {};
}

SlotReleaseAction decideSlotRelease(const ColumnModel &model, ColumnKind kind, int slot, MouseButton button,
                                    const QString &clipPath)
{
    const bool fileThere = QFileInfo::exists(clipPath);
    if (kind == ColumnKind::Clipboard) {
        if (slot > model.lastUsedSlot || !fileThere)
            return {};
        if (button == MouseButton::Left)
            return {SlotReleaseAction::Paste, clipPath};
        return {SlotReleaseAction::OpenEditor, {}};
    }
    if (button == MouseButton::Right)
        return {SlotReleaseAction::OpenEditor, {}};
    if (!model.slotHoldsClip(kind, slot) || !fileThere)
        return {};
    return {SlotReleaseAction::Paste, clipPath};
}

} // namespace rovan
