#pragma once

#include <QList>
#include <QString>

namespace rovan {

// File steps that must happen together: putting copied clip files in place
// and removing the files they were copied from. They are written down in the
// data folder ("Transfer.dat") before the first one is made, so a transfer
// that a crash cuts short is finished at the next start: no clip is lost and
// none is left twice.
struct FileStep {
    enum Kind { Rename, Remove };
    Kind kind = Rename;
    QString from; // the file renamed or removed
    QString to;   // the new name, replaced when it exists
    // A rename's source size when the note was written; a replay renames only
    // a source of that size (-1: not checked).
    qint64 size = -1;
};

// Writes the steps down, makes them, and clears the note. Renames come before
// removals; when a rename fails, nothing is removed and false is returned.
// Every path lies inside the data folder.
bool runFileSteps(const QString &dataFolder, const QList<FileStep> &steps);

// Finishes the steps of a transfer a crash cut short, if any. Steps naming a
// path outside the data folder are never made.
void finishInterruptedFileSteps(const QString &dataFolder);

// Removes copies staged for steps that never ran: "<clip file>.new" and
// ".edit" in the clips folder and in library folders whose group move is
// finished, and the capture's "Capture.img"/".tmb"; and the temporaries that
// a file replaced beside itself leaves when a kill comes first
// ("<store file>.XXXXXX", in the program folder, the data folder, the clips
// folder and the library folders). Run after every journal is finished, so
// nothing one names is still needed. Only regular files go.
void removeStagedLeftovers(const QString &programFolder, const QString &dataFolder, const QString &clipsFolder);

} // namespace rovan
