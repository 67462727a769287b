#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "paste/BulkSettings.h"
#include "store/StoreFolders.h"

#include <QStringList>

namespace rovan {

class PasteEngine;
class PasteHost;
struct Platform;

// The clip data files of a whole column, slot 0 to 29: group columns at
// their current group, the centre column at the current palette (or the
// second group in Two Groups mode).
QStringList columnClipPaths(ColumnKind kind, const StoreFolders &folders, const LibraryState &libraries,
                            int currentPalette);

// Pastes the clips of a column one after another into the target window,
// typing the spacing keys after each.
class BulkPaste
{
public:
    enum class Outcome {
        Finished,   // every existing clip was pasted and spaced
        TargetLost, // the target window went away or lost the front: stopped
        NotStarted, // a paste or bulk paste was already running
    };

    BulkPaste(PasteEngine &engine, PasteHost &host, Platform &platform);

    // Capture is paused throughout; form-fill is off and the paste keystroke
    // always typed; with the strip option only plain text is restored.
    // Missing clip files are passed over without spacing keys. Before the
    // spacing keys go out the target must still be the active window:
    // otherwise the run stops, so nothing is ever typed into another window.
    Outcome run(const QStringList &clipPaths, const BulkSettings &settings);

    // Clips pasted by the last run.
    int pastedCount() const { return m_pasted; }

private:
    bool pasteOne(const QString &clipPath);

    PasteEngine &m_engine;
    PasteHost &m_host;
    Platform &m_platform;
    int m_pasted = 0;
};

} // namespace rovan
