#pragma once

#include "store/StoreFolders.h"

#include <optional>

namespace rovan {

enum class BrowseDirection { Forward, Backward };

// From group `from`, the first of the 99 other groups, in the given direction
// and wrapping past 99 (or 0), whose use is `inUse`; nothing when none is.
std::optional<int> findGroup(const GroupsInUse &used, int from, BrowseDirection direction, bool inUse);

} // namespace rovan
