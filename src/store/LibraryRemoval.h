#pragma once

#include <QString>

namespace rovan {

// Removes library n of a data folder as one store step: the store's own
// files of its folder (every description before any clip data: a kill in
// between never leaves a name that pastes nothing), then the folder when
// nothing of the user's is left in it, then its name in the library
// catalogue. A linked library folder is unlinked, never entered. The step is
// journaled ("Delete.dat" in the data folder), so a deletion a kill cut
// short is finished at the next start instead of leaving clip data without
// descriptions behind.
void removeLibrary(const QString &dataFolder, int library);

// Finishes a library removal that a kill cut short, if its journal is there.
// Run at start-up before any column is read.
void finishInterruptedLibraryRemoval(const QString &dataFolder);

} // namespace rovan
