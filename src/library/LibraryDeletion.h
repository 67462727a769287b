#pragma once

#include "store/Catalogue.h"

namespace rovan {

struct AppContext;
class ColumnState;

// Deletes the library a group column shows: every file of its folder, the
// folder, and its catalogue record. The column (and the other one, when it
// shows the same library) moves on to the first library that still has a
// name, or to library 0 "Untitled" when none has. The question before it is
// the caller's.
void deleteLibrary(AppContext &context, ColumnState &columns, GroupColumn column);

} // namespace rovan
