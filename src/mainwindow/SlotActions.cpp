/*
 * Slot helpers: the key text beside a slot, the clip files behind a slot of each column, and what
 * a mouse release on a slot should do. decideSlotRelease checks on disk the path that clipDataPath
 * builds, and combines that with the model's record of filled slots.
 */
#include "SlotActions.h"

#include <QFileInfo>

namespace rovan {

QString pastingKeyText(int slot)
{
    constexpr int kLetters = 26;
    // Slot 2 gives " C"; slot 27 gives '1' + 1, so " 2".
    const QChar key = slot < kLetters ? QChar('A' + slot) : QChar('1' + slot - kLetters);
    return QLatin1Char(' ') + key;
}

ClipPair slotClipFiles(ColumnKind kind, int slot, const StoreFolders &folders, const LibraryState &libraries,
                       int currentPalette)
{
    const QString &clips = folders.clipsFolder;
    switch (kind) {
    case ColumnKind::Clipboard:
        return {clips + ClipFiles::clipboardData(slot), clips + ClipFiles::clipboardDescription(slot)};
    case ColumnKind::Palette4:
        return {clips + ClipFiles::paletteData(kPalette4Digit, slot),
                clips + ClipFiles::paletteDescription(kPalette4Digit, slot)};
    case ColumnKind::Centre:
        if (!libraries.twoGroups) {
            // The palette digit is clamped to 0..2: a current palette of 5 reads palette 2, and -1
            // reads palette 0.
            const int digit = qBound(0, currentPalette, 2);
            return {clips + ClipFiles::paletteData(digit, slot),
                    clips + ClipFiles::paletteDescription(digit, slot)};
        }
        // In Two Groups mode the centre column reads the library's centre group, just as the group
        // column reads the right one.
        [[fallthrough]];
    case ColumnKind::Group: {
        const GroupColumnState &state = kind == ColumnKind::Group ? libraries.right : libraries.centre;
        return {state.libraryFolder + ClipFiles::groupData(state.group, slot),
                state.libraryFolder + ClipFiles::groupDescription(state.group, slot)};
    }
    }
    // Reached only for a kind outside the enum, which gives an empty pair.
    return {};
}

QString clipDataPath(ColumnKind kind, int slot, const StoreFolders &folders, const LibraryState &libraries,
                     int currentPalette)
{
    return slotClipFiles(kind, slot, folders, libraries, currentPalette).data;
}

SlotReleaseAction decideSlotRelease(const ColumnModel &model, ColumnKind kind, int slot, MouseButton button,
                                    const QString &clipPath)
{
    const bool fileThere = QFileInfo::exists(clipPath);
    if (kind == ColumnKind::Clipboard) {
        // Clipboard slots past lastUsedSlot count as empty whatever is on disk, and any button on
        // an empty clipboard slot does nothing.
        if (slot > model.lastUsedSlot || !fileThere)
            return {};
        if (button == MouseButton::Left)
            return {SlotReleaseAction::Paste, clipPath};
        return {SlotReleaseAction::OpenEditor, {}};
    }
    // In the other columns a right release opens the editor even on an empty slot or a missing
    // file.
    if (button == MouseButton::Right)
        return {SlotReleaseAction::OpenEditor, {}};
    if (!model.slotHoldsClip(kind, slot) || !fileThere)
        return {};
    return {SlotReleaseAction::Paste, clipPath};
}

} // namespace rovan
