#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "store/ClipPair.h"
#include "store/StoreFolders.h"

#include <QString>

namespace rovan {

// The pasting key shown beside slot s: " A" to " Z" for slots 0 to 25,
// " 1" to " 4" for slots 26 to 29.
QString pastingKeyText(int slot);

// The clip data and description files of a slot of a column; the centre
// column uses the current palette, or in Two Groups mode the second group.
ClipPair slotClipFiles(ColumnKind kind, int slot, const StoreFolders &folders, const LibraryState &libraries,
                       int currentPalette);

// The clip data file of a slot of a column.
QString clipDataPath(ColumnKind kind, int slot, const StoreFolders &folders, const LibraryState &libraries,
                     int currentPalette);

enum class MouseButton { Left, Right, Other };

// What a release on a slot asks for.
struct SlotReleaseAction {
    enum Kind { Nothing, Paste, OpenEditor } kind = Nothing;
    QString clipPath; // the clip data file to paste
};

// A left release pastes a filled slot whose clip data file exists; a right
// release opens the clip editor (on any slot but an empty clipboard one).
SlotReleaseAction decideSlotRelease(const ColumnModel &model, ColumnKind kind, int slot, MouseButton button,
                                    const QString &clipPath);

} // namespace rovan
