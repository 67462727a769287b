#include "ClipOperations.h"

#include "ClipboardColumnRepair.h"
#include "DescriptionFile.h"
#include "StoreFile.h"
#include "StoreFolders.h"
#include "StoreStep.h"
#include "TransferJournal.h"

#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace rovan {

namespace {

constexpr auto kStagedSuffix = ".new";

QString staged(const QString &path)
{
    return path + QLatin1String(kStagedSuffix);
}

void removeStaged(const QList<PairCopy> &copies)
{
    for (const PairCopy &copy : copies) {
        removeStoreFile(staged(copy.to.data));
        removeStoreFile(staged(copy.to.description));
    }
}

// Copies a pair beside its target, the data file first: a target slot shows
// a clip only by its description. Not synced here: the caller syncs all the
// copies at once when it needs them on the disk.
bool stage(const PairCopy &copy, const QByteArray &keptTail = {})
{
    if (QFileInfo::exists(copy.from.data) && !copyStoreFile(copy.from.data, staged(copy.to.data), false))
        return false;
    if (!QFileInfo::exists(copy.from.description))
        return true;
    if (!copyStoreFile(copy.from.description, staged(copy.to.description), false))
        return false;
    if (keptTail.isEmpty())
        return true;
    QByteArray description = readDescription(staged(copy.to.description));
    if (description.size() <= kDescriptionTailSize)
        return true;
    description.replace(description.size() - kDescriptionTailSize, kDescriptionTailSize, keptTail);
    return replaceFileContent(staged(copy.to.description), description);
}

QList<FileStep> placingSteps(const QList<PairCopy> &copies, bool removeSources)
{
    QList<FileStep> renames, removals;
    for (const PairCopy &copy : copies) {
        renames.append({FileStep::Rename, staged(copy.to.data), copy.to.data});
        renames.append({FileStep::Rename, staged(copy.to.description), copy.to.description});
        if (removeSources) {
            removals.append({FileStep::Remove, copy.from.data, {}});
            removals.append({FileStep::Remove, copy.from.description, {}});
        }
    }
    return renames + removals;
}

} // namespace

bool copyClipPairs(const QString &dataFolder, const QList<PairCopy> &copies, bool removeSources,
                   const QString &closeUpClipsFolder)
{
    const StoreStep step;
    for (int i = 0; i < copies.size(); ++i) {
        if (!stage(copies[i])) {
            removeStaged(copies.mid(0, i + 1));
            return false;
        }
    }
    // Before a move removes the sources, the copies reach the disk: a power
    // cut must not leave the clips nowhere. A copy into free slots leaves the
    // sources: the journal gives each copy's size, and a start after a power
    // cut gives up a copy that came back shorter instead of putting it in place.
    QStringList stagedFiles;
    for (const PairCopy &copy : copies)
        stagedFiles << staged(copy.to.data) << staged(copy.to.description);
    const bool durable = !removeSources || syncStoreFiles(stagedFiles);
    if (!durable || !runFileSteps(dataFolder, placingSteps(copies, removeSources))) {
        removeStaged(copies);
        return false;
    }
    if (removeSources && !closeUpClipsFolder.isEmpty())
        repairClipboardColumn(closeUpClipsFolder);
    return true;
}

bool overwriteClipPair(const QString &dataFolder, const PairCopy &copy, const QByteArray &keptTail,
                       bool removeSource, const QString &closeUpClipsFolder)
{
    const StoreStep step;
    // The slot's old content is replaced: the new one reaches the disk first.
    if (!stage(copy, keptTail) || !syncStoreFiles({staged(copy.to.data), staged(copy.to.description)}) ||
        !runFileSteps(dataFolder, placingSteps({copy}, removeSource))) {
        removeStaged({copy});
        return false;
    }
    if (removeSource && !closeUpClipsFolder.isEmpty())
        repairClipboardColumn(closeUpClipsFolder);
    return true;
}

void removeClipPairs(const QList<ClipPair> &pairs)
{
    const StoreStep step;
    for (const ClipPair &pair : pairs) {
        removeStoreFile(pair.description);
        removeStoreFile(pair.data);
    }
}

void removeClipboardSlots(const QString &clipsFolder, const QList<int> &slotList)
{
    const StoreStep step;
    for (int slot : slotList) {
        // The data first: a description left alone by a crash is removed at
        // the next start, and the gap closed.
        removeStoreFile(clipsFolder + ClipFiles::clipboardData(slot));
        removeStoreFile(clipsFolder + ClipFiles::clipboardDescription(slot));
    }
    repairClipboardColumn(clipsFolder);
}

// The slots of the clipboard column whose data file is a regular file (a
// link is no clip: its date says nothing) last written before a moment;
// every filled slot when there is no moment.
static QList<int> clipboardSlotsBefore(const QString &clipsFolder, const std::optional<QDateTime> &before)
{
    QList<int> found;
    for (int slot = 0; slot < kSlotsPerColumn; ++slot) {
        const QByteArray native = QFile::encodeName(clipsFolder + ClipFiles::clipboardData(slot));
        struct stat status {
        };
        if (::lstat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const qint64 writtenMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        if (!before || writtenMs < before->toMSecsSinceEpoch())
            found.append(slot);
    }
    return found;
}

int clearClipboardColumn(const QString &clipsFolder)
{
    const StoreStep step;
    const QList<int> filled = clipboardSlotsBefore(clipsFolder, std::nullopt);
    QList<int> all;
    for (int slot = 0; slot < kSlotsPerColumn; ++slot)
        all.append(slot);
    // Every slot: a description without its data file goes too.
    removeClipboardSlots(clipsFolder, all);
    return int(filled.size());
}

int forgetClipboardClips(const QString &clipsFolder, const QDateTime &before)
{
    const StoreStep step;
    const QList<int> old = clipboardSlotsBefore(clipsFolder, before);
    if (!old.isEmpty())
        removeClipboardSlots(clipsFolder, old);
    return int(old.size());
}

} // namespace rovan
