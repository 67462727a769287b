#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"

namespace rovan {

// The column kind that shows a group column: the right column is kind 2, the
// centre column (second group) kind 3.
ColumnKind columnKindOf(GroupColumn column);

// Empties the column's slots and forgets a hover highlight that lies in it.
void clearForRefill(ColumnModel &model, ColumnKind kind);

// Fills a group column from disk: the group the library last showed in this
// column, its name label, and its 30 slots from the "Thumb" files.
void loadGroupColumn(ColumnModel &model, LibraryState &libraries, GroupColumn column);
// Fills a group column with the group its state already names.
void fillGroupColumn(ColumnModel &model, LibraryState &libraries, GroupColumn column);

} // namespace rovan
