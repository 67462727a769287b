#pragma once

#include <QString>

namespace rovan {

class StoreChanges;

// Where new clips come into the clipboard column: after the others (the
// oldest scrolls out at slot 0) or before them (the oldest goes at slot 29).
enum class ClipboardOrder { LatestLast, LatestFirst };

// A captured clip is written under these names in the clips folder first,
// both files whole, before it is placed.
inline constexpr auto kStagedCaptureData = "Capture.img";
inline constexpr auto kStagedCaptureDescription = "Capture.tmb";

struct CapturePlacement {
    // The slot the clip went to; -1 when it could not be placed.
    int slot = -1;
    // The clip took the column's last free slot.
    bool filledColumn = false;
};

// Puts the staged capture into the clipboard column as one store step: the
// column makes room (when it is full the oldest clip goes) and the staged
// pair is renamed into its slot, data first. Whenever clips move, the step
// is journaled ("Capture.dat"), so a kill at any instant leaves, at the next
// start, either the old column or the column with the new clip, whole.
// Reports the clipboard column as changed.
CapturePlacement placeCapturedClip(const QString &clipsFolder, ClipboardOrder order, StoreChanges &changes);

// Finishes a placement that a kill cut short, if its journal is there: run at
// start-up before the clipboard column is repaired or staged files are swept.
void finishInterruptedCapture(const QString &clipsFolder);

} // namespace rovan
