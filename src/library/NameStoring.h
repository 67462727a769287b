#pragma once

#include "store/Catalogue.h"

namespace rovan {

struct AppContext;
class ColumnState;

// Stores the name and highlight given to the group a column shows: its
// name label and its record in the library's "GroupNames.dat". A name left
// empty becomes "Untitled".
void storeGroupName(AppContext &context, ColumnState &columns, GroupColumn column, NameLabel edited);

// The same for the library a column shows, in "LibNames.dat"; both columns'
// labels follow when they show the same library.
void storeLibraryName(AppContext &context, ColumnState &columns, GroupColumn column, NameLabel edited);

} // namespace rovan
