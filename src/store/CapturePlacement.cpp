#include "CapturePlacement.h"

#include "ClipboardColumnRepair.h"
#include "StoreChanges.h"
#include "StoreFile.h"
#include "StoreFolders.h"
#include "StoreStep.h"

#include <QFileInfo>

namespace rovan {

namespace {

constexpr auto kCaptureJournal = "Capture.dat";
constexpr int kLastSlot = kSlotsPerColumn - 1;

// The clipboard column as one placement sees it: its folder is opened once
// when the step begins, and every rename and removal of the step goes
// through that handle.
class Column
{
public:
    explicit Column(const QString &clips) : m_clips(clips), m_folder(clips) {}

    QString data(int slot) const { return m_clips + ClipFiles::clipboardData(slot); }
    QString description(int slot) const { return m_clips + ClipFiles::clipboardDescription(slot); }
    QString stagedData() const { return m_clips + QLatin1String(kStagedCaptureData); }
    QString stagedDescription() const { return m_clips + QLatin1String(kStagedCaptureDescription); }
    QString journal() const { return m_clips + QLatin1String(kCaptureJournal); }
    int count() const { return findLastUsedSlot(m_clips) + 1; }

    // The data file first: a crash in between leaves a description alone,
    // which start-up removes.
    void remove(int slot) const
    {
        m_folder.remove(ClipFiles::clipboardData(slot));
        m_folder.remove(ClipFiles::clipboardDescription(slot));
    }

    // Moves a pair into a free slot. A rename never replaces: a slot that is
    // not free stops the move instead of losing what is there.
    bool move(int from, int to) const
    {
        if (!m_folder.rename(ClipFiles::clipboardData(from), ClipFiles::clipboardData(to)))
            return false;
        const QString description = ClipFiles::clipboardDescription(from);
        return !m_folder.holds(description) || m_folder.rename(description, ClipFiles::clipboardDescription(to));
    }

    // Makes room for the new clip in a column of `count` clips, packed from
    // slot 0, and renames the staged pair into it.
    int makeRoomAndPlace(ClipboardOrder order, int count) const
    {
        int slot = 0;
        if (order == ClipboardOrder::LatestLast) {
            slot = qMin(count, kLastSlot);
            if (count > kLastSlot) {
                remove(0);
                for (int s = 1; s < kSlotsPerColumn; ++s) {
                    if (!move(s, s - 1))
                        return -1;
                }
            }
        } else {
            if (count > kLastSlot)
                remove(kLastSlot);
            for (int s = qMin(count, kLastSlot) - 1; s >= 0; --s) {
                if (!move(s, s + 1))
                    return -1;
            }
        }
        // The data first: a slot is named by its description, which comes last.
        if (!m_folder.replace(QLatin1String(kStagedCaptureData), ClipFiles::clipboardData(slot)) ||
            !m_folder.replace(QLatin1String(kStagedCaptureDescription), ClipFiles::clipboardDescription(slot)))
            return -1;
        return slot;
    }

    // The slot whose data the new clip's rename put in place before a kill
    // stopped its description: the only data file without a description
    // once every move is done.
    int slotAwaitingDescription(ClipboardOrder order) const
    {
        if (order == ClipboardOrder::LatestFirst)
            return 0;
        for (int s = kLastSlot; s >= 0; --s) {
            if (QFileInfo::exists(data(s)))
                return QFileInfo::exists(description(s)) ? -1 : s;
        }
        return -1;
    }

private:
    QString m_clips;
    StoreFolder m_folder;
};

bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

CapturePlacement placeCapturedClip(const QString &clipsFolder, ClipboardOrder order, StoreChanges &changes)
{
    const StoreStep step;
    const Column column(clipsFolder);
    // Nothing moves unless the new clip is there, whole, to take its place.
    if (!isPlainFile(column.stagedData()) || !isPlainFile(column.stagedDescription()))
        return {};
    // Something under a clip file's or the journal's name that is not a
    // file (a folder) would stop the moves: it is set aside and the column
    // closed up.
    setAsideDamagedFile(column.journal());
    if (setAsideDamagedClipFiles(clipsFolder) > 0)
        repairClipboardColumn(clipsFolder);
    const int count = column.count();
    const bool movesClips = order == ClipboardOrder::LatestFirst ? count > 0 : count > kLastSlot;
    // Not synced: it guards against the program being killed; the renames
    // it covers are not synced either.
    if (movesClips && !replaceMemoContent(column.journal(), order == ClipboardOrder::LatestFirst ? "D\n" : "U\n"))
        return {};
    const int slot = column.makeRoomAndPlace(order, count);
    if (slot < 0) {
        // A slot that could not be moved into: the column is closed up again
        // and the staged clip stays unplaced.
        repairClipboardColumn(clipsFolder);
    }
    if (movesClips)
        removeStoreFile(column.journal());
    changes.report(ClipLocation::clipboard(clipsFolder));
    return {slot, slot >= 0 && count == kLastSlot};
}

void finishInterruptedCapture(const QString &clipsFolder)
{
    const StoreStep step;
    const Column column(clipsFolder);
    // A capture that moved no clip writes no journal: the latest comes last
    // then, or the column was empty.
    const bool journaled = isPlainFile(column.journal());
    const ClipboardOrder order = journaled && readWholeFile(column.journal(), 16).startsWith('D')
                                     ? ClipboardOrder::LatestFirst
                                     : ClipboardOrder::LatestLast;
    const bool stagedData = isPlainFile(column.stagedData());
    const bool stagedDescription = isPlainFile(column.stagedDescription());
    if (journaled && stagedData && stagedDescription) {
        // Moves may be half done: the column is joined and closed up, then
        // the placement is made again from the start. A column still full
        // lost none of its clips yet, so its oldest goes now.
        repairClipboardColumn(clipsFolder);
        column.makeRoomAndPlace(order, column.count());
    } else if (!stagedData && stagedDescription) {
        // Killed between the new clip's two renames: its own description
        // joins its data, rather than one made up from the data.
        const int slot = column.slotAwaitingDescription(order);
        if (slot >= 0 && QFileInfo::exists(column.data(slot)) && !QFileInfo::exists(column.description(slot)))
            replaceStoreFile(column.stagedDescription(), column.description(slot));
    }
    if (journaled)
        removeStoreFile(column.journal());
}

} // namespace rovan
