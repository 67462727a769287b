#pragma once

#include "store/Catalogue.h"

#include <QString>

namespace rovan {

// What one group column shows: its library and group, the library folder,
// and the names with highlights held by the hidden name labels
// (GroupName/LibName for the right column, GroupName2/LibName2 for the centre).
struct GroupColumnState {
    int library = 0;
    int group = 0;
    QString libraryFolder; // with trailing "/"
    NameLabel groupName;
    NameLabel libName;
    // The files the column was last filled from, as they stood then: a
    // change notice about files that still stand so is an echo, not news.
    QByteArray filledFrom;
};

struct LibraryState {
    GroupColumnState right;
    GroupColumnState centre;
    bool controlColumnIsCentre = false; // which column the group controls work on
    bool twoGroups = false;             // the centre column shows a second group

    GroupColumnState &column(GroupColumn c) { return c == GroupColumn::Right ? right : centre; }
    const GroupColumnState &column(GroupColumn c) const { return c == GroupColumn::Right ? right : centre; }
    const GroupColumnState &controlColumn() const { return controlColumnIsCentre ? centre : right; }
};

} // namespace rovan
