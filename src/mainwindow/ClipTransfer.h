#pragma once

#include "library/LibraryState.h"
#include "mainwindow/DragSource.h"
#include "mainwindow/SlotActions.h"
#include "settings/Startup.h"

namespace rovan {

// Copying, moving and deleting clips by drag and drop, on the clip files and
// on the column model. A move puts the copied pair in place and removes the
// source as one transfer that survives a crash (see TransferJournal): every
// clip stays exactly once, whole.
class ClipTransfer
{
public:
    ClipTransfer(AppContext &context, LibraryState &libraries, ColumnModel &model);

    enum class Result { Done, Refused, AskOverwrite, Failed };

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
    void deleteDragged(const DragSource &drag);

    qint16 copyStopSlot = kNoCopyStop;
    // Where the last failed transfer could not write, for the one notice.
    QString failedFolder;
    // Called after each clip arrives, so the window can show it.
    std::function<void()> clipArrived;

private:
    struct Planned {
        int sourceSlot;
        int targetSlot;
    };
    Result transfer(const DragSource &drag, ColumnKind target, const QList<Planned> &plan);
    bool stage(const ClipPair &source, const ClipPair &target, const QByteArray &keptTail = {});
    void removeSourceSlots(ColumnKind column, const QList<int> &slotList);
    void closeClipboardGaps();
    void refreshSameGroup(ColumnKind changed);
    void emptySlot(ColumnKind column, int slot);

    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
};

} // namespace rovan
