#pragma once

#include "store/ClipPair.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace rovan {

// Clip-level changes of the store. Each one is a single store step: it
// stages, journals, renames and removes by itself and never waits, so the
// caller first settles everything that waits (a question, a drag) and then
// calls one operation with the files it resolved at that moment. The caller
// reports the locations changed; every column showing them reads them again.

// One clip to copy: its files and the files of the free slot it goes to.
struct PairCopy {
    ClipPair from;
    ClipPair to;
};

// Copies clip pairs into free slots; with removeSources the sources go
// afterwards (a move). Every copy is staged beside its target first; a move's
// copies reach the disk before any source is removed, and the renames and
// removals are one journaled transfer ("Transfer.dat" in the data folder)
// that a crash leaves either undone or finished at the next start. False,
// with no target placed and no source removed, when anything could not be
// written. A move out of the clipboard column closes that column up over the
// slots it left (closeUpClipsFolder: the clips folder; empty otherwise).
bool copyClipPairs(const QString &dataFolder, const QList<PairCopy> &copies, bool removeSources,
                   const QString &closeUpClipsFolder = {});

// The content of one clip put over another's: the target keeps its name and
// colour (keptTail, the last 50 bytes of its description). With removeSource
// the source goes in the same journaled transfer.
bool overwriteClipPair(const QString &dataFolder, const PairCopy &copy, const QByteArray &keptTail,
                       bool removeSource, const QString &closeUpClipsFolder = {});

// Removes clip pairs, each description before its data: a data file alone
// shows nothing.
void removeClipPairs(const QList<ClipPair> &pairs);

// Removes clipboard slots and closes the column up over them, keeping the
// order of the clips left.
void removeClipboardSlots(const QString &clipsFolder, const QList<int> &slotList);

// Removes every clip of the clipboard column, as removeClipboardSlots does;
// palettes and libraries keep theirs. Gives how many clips were removed.
int clearClipboardColumn(const QString &clipsFolder);

// Removes the clips of the clipboard column that came into it before a
// moment, as removeClipboardSlots does. A clip's date is that of its data
// file, written when the clip was captured or copied into the column (and
// kept as the column closes up). Gives how many clips were removed.
int forgetClipboardClips(const QString &clipsFolder, const QDateTime &before);

} // namespace rovan
