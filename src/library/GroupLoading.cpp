#include "GroupLoading.h"

#include "library/Arranging.h"
#include "store/SharedLibrary.h"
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
    // Taken before anything is read: a change that comes during the reads
    // then still differs from it, and is read again when its notice comes.
    const GroupFiles files = statGroupFiles(state.libraryFolder, state.group);
    state.filledFrom = files.fingerprint;
    state.groupName = lookUpGroupName(state.libraryFolder, state.group);
    // A slot shows a clip only when both of its files are there: a missing
    // description reads as an empty slot, and so does a description whose data
    // file has not arrived yet (another machine's copy half synced).
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        model.setSlot(kind, s,
                      files.dataPresent[size_t(s)]
                          ? readSlot(state.libraryFolder + ClipFiles::groupDescription(state.group, s))
                          : SlotView{});
    }
}

} // namespace rovan
