#pragma once

#include "mainwindow/ColumnState.h"
#include "mainwindow/DragSource.h"
#include "mainwindow/SlotActions.h"
#include "settings/Startup.h"

namespace rovan {

// Copying, moving and deleting clips by drag and drop, on the clip files. A
// move puts the copied pair in place and removes the source as one transfer
// that survives a crash (see TransferJournal): every clip stays exactly once,
// whole. Each operation first looks the dragged clip up again by its
// identity (the column may have moved since it was picked up) and acts on
// nothing when it is gone; afterwards it reports the locations it changed,
// and every column showing them reads them again.
class ClipTransfer
{
public:
    ClipTransfer(AppContext &context, ColumnState &columns);

    // Gone: the dragged clip (or column) is no longer where it was picked up.
    enum class Result { Done, Refused, AskOverwrite, Failed, Gone };

    ClipPair slotFiles(ColumnKind column, int slot) const;
    bool slotFilled(ColumnKind column, int slot) const;
    // Both group columns show the same group of the same library.
    bool sameGroup() const;

    // One clip dropped on a slot. A clipboard clip dropped on a filled slot
    // gives AskOverwrite: the caller asks, then calls overwrite.
    Result dropClip(const DragSource &drag, ColumnKind target, int slot);
    // The clipboard clip's content into the filled slot, which keeps its name
    // and colour.
    Result overwrite(const DragSource &drag, ColumnKind target, int slot);
    // A whole column dropped on a column: into its empty slots, stopping when
    // they run out (copyStopSlot then holds the first source slot left).
    Result dropColumn(const DragSource &drag, ColumnKind target);
    // Removes what the drag names: a clip or a column (up to copyStopSlot).
    Result deleteDragged(const DragSource &drag);
    // The drag as it stands now: its clip's present slot. Nothing when the
    // clip is gone or its column shows another location.
    std::optional<DragSource> resolved(const DragSource &drag) const;

    qint16 copyStopSlot = kNoCopyStop;
    // Where the last failed transfer could not write, for the one notice.
    QString failedFolder;

private:
    struct Planned {
        int sourceSlot;
        int targetSlot;
    };
    Result transfer(const DragSource &drag, ColumnKind target, const QList<Planned> &plan);
    void reportChanged(ColumnKind column);

    AppContext &m_context;
    ColumnState &m_columns;
    const LibraryState &m_libraries;
    ColumnModel &m_model;
};

} // namespace rovan
