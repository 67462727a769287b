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

} // namespace rovan
