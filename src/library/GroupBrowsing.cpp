/*
 * Walks round the groups from `from`, never testing `from` itself, and returns the first whose
 * in-use bit equals inUse.
 */
#include "GroupBrowsing.h"

namespace rovan {

std::optional<int> findGroup(const GroupsInUse &used, int from, BrowseDirection direction, bool inUse)
{
    // Stepping back adds kGroupsPerLibrary - 1, so from group 0 the search reaches the last group
    // with no negative remainder.
    const int delta = direction == BrowseDirection::Forward ? 1 : kGroupsPerLibrary - 1;
    int group = from;
    for (int tried = 1; tried < kGroupsPerLibrary; ++tried) {
        group = (group + delta) % kGroupsPerLibrary;
        if (used.test(group) == inUse)
            return group;
    }
    return std::nullopt;
}

} // namespace rovan
