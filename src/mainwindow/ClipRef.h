#pragma once

#include "mainwindow/ColumnModel.h"
#include "store/ClipIdentity.h"
#include "store/ClipLocation.h"

namespace rovan {

// A clip the user picked, named by what it is rather than where it sat: the
// column and location it was picked in, its slot then (-1 for a whole
// column), and its identity. An event loop between the pick and the act may
// move every clip; the act looks the clip up again through the column state.
struct ClipRef {
    ColumnKind column = ColumnKind::Clipboard;
    ClipLocation location;
    int slot = -1;
    ClipIdentity identity;
};

} // namespace rovan
