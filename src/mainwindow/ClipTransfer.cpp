#include "ClipTransfer.h"

#include "capture/ColumnRoom.h"
#include "library/GroupLoading.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/TransferJournal.h"

#include <QFileInfo>

namespace rovan {

namespace {

constexpr auto kStagedSuffix = ".new";

QString staged(const QString &path)
{
    return path + QLatin1String(kStagedSuffix);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

ClipTransfer::ClipTransfer(AppContext &context, ColumnState &columns)
    : m_context(context), m_columns(columns), m_libraries(columns.libraries()), m_model(columns.model())
{}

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
    return !m_model.slot(column, slot).caption.isEmpty();
}

bool ClipTransfer::sameGroup() const
{
    return m_libraries.twoGroups && m_libraries.right.libraryFolder == m_libraries.centre.libraryFolder &&
           m_libraries.right.group == m_libraries.centre.group;
}

ClipTransfer::Result ClipTransfer::dropClip(const DragSource &picked, ColumnKind target, int slot)
{
    const std::optional<ColumnKind> source = sourceColumnOf(picked.kind);
    if (!isSingleClip(picked.kind) || !source || slot < 0 || slot >= kSlotsPerColumn)
        return Result::Refused;
    const std::optional<DragSource> now = resolved(picked);
    if (!now)
        return Result::Gone;
    const DragSource &drag = *now;
    const DropAction action = dropActionFor(drag.kind, target, m_libraries.twoGroups, sameGroup());
    if (action == DropAction::Refused)
        return Result::Refused;
    if (slotFilled(target, slot))
        return action == DropAction::CopyOrAskOverwrite ? Result::AskOverwrite : Result::Refused;
    return transfer(drag, target, {{drag.slot, slot}});
}

bool ClipTransfer::stage(const ClipPair &source, const ClipPair &target, const QByteArray &keptTail)
{
    // The data file first: a target slot shows a clip only by its description.
    // Synced all at once before the transfer relies on them.
    if (QFileInfo::exists(source.data) && !copyStoreFile(source.data, staged(target.data), false))
        return false;
    if (!QFileInfo::exists(source.description))
        return true;
    if (!copyStoreFile(source.description, staged(target.description), false))
        return false;
    if (keptTail.isEmpty())
        return true;
    QByteArray description = readDescription(staged(target.description));
    if (description.size() <= kDescriptionTailSize)
        return true;
    description.replace(description.size() - kDescriptionTailSize, kDescriptionTailSize, keptTail);
    return replaceFileContent(staged(target.description), description);
}

ClipTransfer::Result ClipTransfer::transfer(const DragSource &drag, ColumnKind target,
                                            const QList<Planned> &plan)
{
    const ColumnKind source = *sourceColumnOf(drag.kind);
    QList<FileStep> renames, removals;
    QList<ClipPair> stagedTargets;
    for (const Planned &planned : plan) {
        const ClipPair from = slotFiles(source, planned.sourceSlot);
        const ClipPair to = slotFiles(target, planned.targetSlot);
        stagedTargets.append(to);
        if (!stage(from, to)) {
            failedFolder = folderOf(to.data);
            for (const ClipPair &pair : std::as_const(stagedTargets)) {
                removeStoreFile(staged(pair.data));
                removeStoreFile(staged(pair.description));
            }
            // The clips shown on their way in were never placed.
            reportChanged(target);
            return Result::Failed;
        }
        renames.append({FileStep::Rename, staged(to.data), to.data});
        renames.append({FileStep::Rename, staged(to.description), to.description});
        if (!drag.copies()) {
            removals.append({FileStep::Remove, from.data, {}});
            removals.append({FileStep::Remove, from.description, {}});
        }
        m_model.setSlot(target, planned.targetSlot, m_model.slot(source, planned.sourceSlot));
        if (clipArrived)
            clipArrived();
    }
    // Before a move removes the sources, the copies reach the disk: a power
    // cut must not leave the clips nowhere. A copy into free slots leaves the
    // sources: the note gives each copy's size, and a start after a power cut
    // gives up a copy that came back shorter instead of putting it in place.
    QStringList stagedFiles;
    for (const ClipPair &pair : std::as_const(stagedTargets))
        stagedFiles << staged(pair.data) << staged(pair.description);
    const bool durable = drag.copies() || syncStoreFiles(stagedFiles);
    if (!durable || !runFileSteps(m_context.folders.dataFolder, renames + removals)) {
        failedFolder = plan.isEmpty() ? QString() : folderOf(slotFiles(target, plan.first().targetSlot).data);
        for (const ClipPair &pair : std::as_const(stagedTargets)) {
            removeStoreFile(staged(pair.data));
            removeStoreFile(staged(pair.description));
        }
        // Whatever the disk holds now is what the columns show.
        reportChanged(source);
        reportChanged(target);
        return Result::Failed;
    }
    if (!drag.copies()) {
        if (source == ColumnKind::Clipboard)
            compactClipboardColumn(m_context.folders.clipsFolder, m_model);
        reportChanged(source);
    }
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
    const ClipPair from = slotFiles(ColumnKind::Clipboard, drag.slot);
    const ClipPair to = slotFiles(target, slot);
    // The slot keeps its name and colour: the last 50 bytes of its description.
    QByteArray tail = readDescription(to.description);
    if (tail.size() <= kDescriptionTailSize) {
        tail = QByteArray(kUntitled).leftJustified(kDescriptionTailSize, ' ');
        SlotView view = m_model.slot(target, slot);
        view.caption = QLatin1String(kUntitled);
        m_model.setSlot(target, slot, view);
    } else {
        tail = tail.right(kDescriptionTailSize);
    }
    if (!stage(from, to, tail)) {
        failedFolder = folderOf(to.data);
        removeStoreFile(staged(to.data));
        removeStoreFile(staged(to.description));
        return Result::Failed;
    }
    // The slot's old content is replaced: the new one reaches the disk first.
    if (!syncStoreFiles({staged(to.data), staged(to.description)})) {
        failedFolder = folderOf(to.data);
        removeStoreFile(staged(to.data));
        removeStoreFile(staged(to.description));
        return Result::Failed;
    }
    QList<FileStep> steps = {{FileStep::Rename, staged(to.data), to.data},
                             {FileStep::Rename, staged(to.description), to.description}};
    if (!drag.copies())
        steps += {{FileStep::Remove, from.data, {}}, {FileStep::Remove, from.description, {}}};
    if (!runFileSteps(m_context.folders.dataFolder, steps)) {
        failedFolder = folderOf(to.data);
        removeStoreFile(staged(to.data));
        removeStoreFile(staged(to.description));
        reportChanged(ColumnKind::Clipboard);
        reportChanged(target);
        return Result::Failed;
    }
    if (!drag.copies()) {
        compactClipboardColumn(m_context.folders.clipsFolder, m_model);
        reportChanged(ColumnKind::Clipboard);
    }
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
    copyStopSlot = kNoCopyStop;
    QList<bool> taken(kSlotsPerColumn);
    bool targetEmpty = true;
    for (int t = 0; t < kSlotsPerColumn; ++t) {
        taken[t] = slotFilled(target, t);
        targetEmpty = targetEmpty && !taken[t];
    }
    const auto firstFree = [&taken]() {
        const qsizetype t = taken.indexOf(false);
        return t < 0 ? -1 : int(t);
    };
    const int lastSource = *source == ColumnKind::Clipboard ? m_model.lastUsedSlot : kSlotsPerColumn - 1;
    QList<Planned> plan;
    for (int j = 0; j <= lastSource; ++j) {
        if (*source != ColumnKind::Clipboard && !slotFilled(*source, j))
            continue;
        // A column dropped on an empty one keeps every clip at its place.
        const int t = (*source != ColumnKind::Clipboard && targetEmpty) ? j : firstFree();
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

void ClipTransfer::removeSourceSlots(ColumnKind column, const QList<int> &slotList)
{
    for (int slot : slotList) {
        const ClipPair pair = slotFiles(column, slot);
        // The description first: a data file alone shows nothing and is
        // replaced by the next clip stored in the slot.
        removeStoreFile(pair.description);
        removeStoreFile(pair.data);
    }
}

ClipTransfer::Result ClipTransfer::deleteDragged(const DragSource &picked)
{
    m_model.clearPreview();
    const std::optional<DragSource> now = resolved(picked);
    if (!now) {
        copyStopSlot = kNoCopyStop;
        return Result::Gone;
    }
    const DragSource &drag = *now;
    const ColumnKind column = *sourceColumnOf(drag.kind);
    const QString &clips = m_context.folders.clipsFolder;
    const int stop = copyStopSlot == kNoCopyStop ? kSlotsPerColumn : copyStopSlot;
    if (column == ColumnKind::Clipboard) {
        if (isSingleClip(drag.kind)) {
            deleteClipboardPair(clips, drag.slot);
        } else {
            for (int slot = 0; slot < stop; ++slot)
                deleteClipboardPair(clips, slot);
        }
        compactClipboardColumn(clips, m_model);
    } else {
        QList<int> slotList;
        if (isSingleClip(drag.kind))
            slotList.append(drag.slot);
        else
            for (int slot = 0; slot < stop; ++slot)
                slotList.append(slot);
        removeSourceSlots(column, slotList);
    }
    reportChanged(column);
    copyStopSlot = kNoCopyStop;
    return Result::Done;
}

} // namespace rovan
