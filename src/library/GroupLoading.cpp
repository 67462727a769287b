#include "GroupLoading.h"

#include "library/Arranging.h"
#include "store/StoreFile.h"

#include <QFileInfo>

namespace rovan {

ColumnKind columnKindOf(GroupColumn column)
{
    return column == GroupColumn::Right ? ColumnKind::Group : ColumnKind::Centre;
}

void clearForRefill(ColumnModel &model, ColumnKind kind)
{
    model.clearColumn(kind);
    // The saved colour belongs to the old clip of that slot: never paint it back.
    if (model.hover.kind == qint16(kind))
        model.hover.kind = 0;
}

void loadGroupColumn(ColumnModel &model, LibraryState &libraries, GroupColumn column)
{
    GroupColumnState &state = libraries.column(column);
    makeFolder(state.libraryFolder);
    finishInterruptedGroupMove(state.libraryFolder);
    state.group = readLastGroup(state.libraryFolder, column);
    fillGroupColumn(model, libraries, column);
}

void fillGroupColumn(ColumnModel &model, LibraryState &libraries, GroupColumn column)
{
    const ColumnKind kind = columnKindOf(column);
    GroupColumnState &state = libraries.column(column);
    clearForRefill(model, kind);
    makeFolder(state.libraryFolder);
    state.groupName = lookUpGroupName(state.libraryFolder, state.group);
    // A missing description reads as an empty slot.
    for (int s = 0; s < kSlotsPerColumn; ++s)
        model.setSlot(kind, s, readSlot(state.libraryFolder + ClipFiles::groupDescription(state.group, s)));
}

} // namespace rovan
