#pragma once

#include "mainwindow/ColumnModel.h"

#include <QString>

namespace rovan {

// Making room in the clipboard column for a new clip. Both clear the preview
// first; the hover highlight follows the slot it names; missing files are
// passed over.

// Every clip moves up one slot; the clip of slot 0 is deleted, slot 29 is free.
void scrollClipboardUp(const QString &clipsFolder, ColumnModel &model);
// Every clip from the last used slot up moves down one slot (the clip of
// slot 29 is deleted when the column is full); slot 0 is free.
void shiftClipboardDown(const QString &clipsFolder, ColumnModel &model);

// The clips left in the column move up over the free slots, keeping their
// order; the slots below them are emptied and the last used slot follows.
void compactClipboardColumn(const QString &clipsFolder, ColumnModel &model);

// Deletes the clip pair of a clipboard slot (its files only), data file first:
// a crash in between leaves a description alone, which start-up removes.
void deleteClipboardPair(const QString &clipsFolder, int slot);

} // namespace rovan
