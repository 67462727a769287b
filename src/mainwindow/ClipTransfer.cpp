/*
 * Carries out drops and deletions on the files behind column slots. Each public operation first
 * checks the drag again with resolved and plans pairs of source and target slots. It hands the
 * pairs to transfer, which copies or moves every file pair in one call. Afterwards the changed
 * locations are reported, so the columns read them again. A failure records failedFolder, and
 * deleteDragged limits a column deletion to the slots below copyStopSlot when that is set.
 */
#include "ClipTransfer.h"

#include "library/GroupLoading.h"
#include "store/ClipOperations.h"
#include "store/DescriptionFile.h"

#include <QFileInfo>

namespace rovan {

namespace {

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

ClipTransfer::ClipTransfer(AppContext &context, ColumnState &columns)
    : m_context(context), m_columns(columns), m_libraries(columns.libraries()), m_model(columns.model())
{}

// A drag stands only while its source column still shows the location it was picked in. A single
// clip is then found again by its identity and its slot is updated. A whole-column drag is
// returned unchanged.
std::optional<DragSource> ClipTransfer::resolved(const DragSource &drag) const
{
    const std::optional<ColumnKind> source = sourceColumnOf(drag.kind);
    if (!source || drag.picked.column != *source || m_columns.location(*source) != drag.picked.location)
        return std::nullopt;
    if (!isSingleClip(drag.kind))
        return drag;
    const std::optional<int> slot = m_columns.resolve(drag.picked);
    if (!slot)
        return std::nullopt;
    DragSource now = drag;
    now.slot = qint16(*slot);
    return now;
}

void ClipTransfer::reportChanged(ColumnKind column)
{
    m_context.changes.report(m_columns.location(column));
}

ClipPair ClipTransfer::slotFiles(ColumnKind column, int slot) const
{
    return slotClipFiles(column, slot, m_context.folders, m_libraries,
                         m_context.settings.record().currentPalette);
}

bool ClipTransfer::slotFilled(ColumnKind column, int slot) const
{
    // A slot counts as filled when its caption in the model is not empty.
    return !m_model.slot(column, slot).caption.isEmpty();
}

bool ClipTransfer::sameGroup() const
{
    // False unless two group columns are shown, and both show the same library folder and the same
    // group.
    return m_libraries.twoGroups && m_libraries.right.libraryFolder == m_libraries.centre.libraryFolder &&
           m_libraries.right.group == m_libraries.centre.group;
}

ClipTransfer::Result ClipTransfer::dropClip(const DragSource &picked, ColumnKind target, int slot)
{
    const std::optional<ColumnKind> source = sourceColumnOf(picked.kind);
    // Checks that need no lookup come first, so a bad kind or slot number gives Refused rather
    // than Gone.
    if (!isSingleClip(picked.kind) || !source || slot < 0 || slot >= kSlotsPerColumn)
        return Result::Refused;
    const std::optional<DragSource> now = resolved(picked);
    if (!now)
        return Result::Gone;
    const DragSource &drag = *now;
    const DropAction action = dropActionFor(drag.kind, target, m_libraries.twoGroups, sameGroup());
    if (action == DropAction::Refused)
        return Result::Refused;
    // On a filled slot, only the CopyOrAskOverwrite action asks; every other action refuses.
    if (slotFilled(target, slot))
        return action == DropAction::CopyOrAskOverwrite ? Result::AskOverwrite : Result::Refused;
    return transfer(drag, target, {{drag.slot, slot}});
}

ClipTransfer::Result ClipTransfer::transfer(const DragSource &drag, ColumnKind target,
                                            const QList<Planned> &plan)
{
    const ColumnKind source = *sourceColumnOf(drag.kind);
    QList<PairCopy> copies;
    for (const Planned &planned : plan)
        copies.append({slotFiles(source, planned.sourceSlot), slotFiles(target, planned.targetSlot)});
    const bool moves = !drag.copies();
    // Only a move out of the clipboard passes the clips folder; copies, and moves from other
    // columns, pass an empty string.
    const QString closeUp = moves && source == ColumnKind::Clipboard ? m_context.folders.clipsFolder : QString();
    if (!copyClipPairs(m_context.folders.dataFolder, copies, moves, closeUp)) {
        // Names the folder of the first target's data file, or is empty when the plan was empty.
        failedFolder = copies.isEmpty() ? QString() : folderOf(copies.first().to.data);
        // Whatever the disk holds now is what the columns show.
        reportChanged(source);
        reportChanged(target);
        return Result::Failed;
    }
    // A copy leaves the source untouched, so only a move reports the source as changed.
    if (moves)
        reportChanged(source);
    reportChanged(target);
    return Result::Done;
}

ClipTransfer::Result ClipTransfer::overwrite(const DragSource &picked, ColumnKind target, int slot)
{
    if (picked.kind != DragKind::ClipboardClip || target == ColumnKind::Clipboard ||
        target == ColumnKind::Palette4 || slot < 0 || slot >= kSlotsPerColumn)
        return Result::Refused;
    const std::optional<DragSource> now = resolved(picked);
    if (!now)
        return Result::Gone;
    const DragSource &drag = *now;
    const PairCopy copy{slotFiles(ColumnKind::Clipboard, drag.slot), slotFiles(target, slot)};
    // The slot keeps its name and colour: the last 50 bytes of its description.
    const QByteArray description = readDescription(copy.to.description);
    // A description no longer than the tail holds no name to keep. The untitled name, padded with
    // spaces to the tail's size, is used instead.
    const QByteArray tail = description.size() <= kDescriptionTailSize
                                ? QByteArray(kUntitled).leftJustified(kDescriptionTailSize, ' ')
                                : description.right(kDescriptionTailSize);
    const bool moves = !drag.copies();
    if (!overwriteClipPair(m_context.folders.dataFolder, copy, tail, moves,
                           moves ? m_context.folders.clipsFolder : QString())) {
        failedFolder = folderOf(copy.to.data);
        reportChanged(ColumnKind::Clipboard);
        reportChanged(target);
        return Result::Failed;
    }
    if (moves)
        reportChanged(ColumnKind::Clipboard);
    reportChanged(target);
    return Result::Done;
}

ClipTransfer::Result ClipTransfer::dropColumn(const DragSource &drag, ColumnKind target)
{
    const std::optional<ColumnKind> source = sourceColumnOf(drag.kind);
    if (!isWholeColumn(drag.kind) || !source ||
        dropActionFor(drag.kind, target, m_libraries.twoGroups, sameGroup()) == DropAction::Refused)
        return Result::Refused;
    if (!resolved(drag))
        return Result::Gone;
    // Cleared before planning, so no earlier value survives into this drop.
    copyStopSlot = kNoCopyStop;
    // Marks the target slots in use: at first the filled ones, then each slot as it is planned.
    QList<bool> taken(kSlotsPerColumn);
    bool targetEmpty = true;
    for (int t = 0; t < kSlotsPerColumn; ++t) {
        taken[t] = slotFilled(target, t);
        targetEmpty = targetEmpty && !taken[t];
    }
    // The lowest slot not yet taken, or -1 when every slot is taken.
    const auto firstFree = [&taken]() {
        const qsizetype t = taken.indexOf(false);
        return t < 0 ? -1 : int(t);
    };
    // The clipboard is read only up to its last used slot, and each of those slots is planned.
    // Other columns are scanned whole, and their empty slots are skipped.
    const int lastSource = *source == ColumnKind::Clipboard ? m_model.lastUsedSlot : kSlotsPerColumn - 1;
    QList<Planned> plan;
    for (int j = 0; j <= lastSource; ++j) {
        if (*source != ColumnKind::Clipboard && !slotFilled(*source, j))
            continue;
        // A column dropped on an empty one keeps every clip at its place.
        const int t = (*source != ColumnKind::Clipboard && targetEmpty) ? j : firstFree();
        // With no free slot left, the source slot that could not be placed is recorded, and
        // planning stops there.
        if (t < 0) {
            copyStopSlot = qint16(j);
            break;
        }
        taken[t] = true;
        plan.append({j, t});
    }
    const Result result = transfer(drag, target, plan);
    copyStopSlot = kNoCopyStop;
    return result;
}

ClipTransfer::Result ClipTransfer::deleteDragged(const DragSource &picked)
{
    // The preview is cleared before the lookup, so a Gone result also leaves no preview.
    m_model.clearPreview();
    const std::optional<DragSource> now = resolved(picked);
    if (!now) {
        copyStopSlot = kNoCopyStop;
        return Result::Gone;
    }
    const DragSource &drag = *now;
    const ColumnKind column = *sourceColumnOf(drag.kind);
    // With copyStopSlot unset, a column delete covers every slot from 0 to kSlotsPerColumn-1.
    const int stop = copyStopSlot == kNoCopyStop ? kSlotsPerColumn : copyStopSlot;
    QList<int> slotList;
    if (isSingleClip(drag.kind)) {
        slotList.append(drag.slot);
    } else {
        for (int slot = 0; slot < stop; ++slot)
            slotList.append(slot);
    }
    // Clipboard slots are removed by slot number within the clips folder; other columns have their
    // file pairs removed.
    if (column == ColumnKind::Clipboard) {
        removeClipboardSlots(m_context.folders.clipsFolder, slotList);
    } else {
        QList<ClipPair> pairs;
        for (int slot : std::as_const(slotList))
            pairs.append(slotFiles(column, slot));
        removeClipPairs(pairs);
    }
    reportChanged(column);
    copyStopSlot = kNoCopyStop;
    return Result::Done;
}

} // namespace rovan
