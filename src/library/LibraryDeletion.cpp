#include "LibraryDeletion.h"

#include "library/GroupLoading.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/LibraryRemoval.h"
#include "store/StoreFile.h"
#include "store/StoreStep.h"

namespace rovan {

void deleteLibrary(AppContext &context, ColumnState &columns, GroupColumn column)
{
    const StoreStep step;
    StoreFolders &folders = context.folders;
    const LibraryState &libraries = columns.libraries();
    const GroupColumn other = column == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right;
    const int deleted = libraries.column(column).library;
    const QString deletedFolder = libraries.column(column).libraryFolder;
    const bool bothShowIt = libraries.column(other).library == deleted;

    columns.model().clearPreview();
    removeLibrary(folders.dataFolder, deleted);
    // The first library with a stored name, as stored: a "z - Library" name,
    // listed blank by the chooser, still names a library in use.
    const auto catalogue = openCatalogue(folders.dataFolder + QLatin1String(kLibraryCatalogueName));
    int next = 0;
    bool found = false;
    for (int n = 0; n < kLibraries && !found && catalogue; ++n) {
        if (n != deleted && !catalogueEntryAt(catalogue->bytes, n).name.isEmpty()) {
            next = n;
            found = true;
        }
    }
    QList<GroupColumn> changed{column};
    if (!found || bothShowIt)
        changed.append(other);
    for (GroupColumn c : changed)
        columns.showLibrary(c, next);
    context.settings.save();
    // Whatever still names the deleted library reads it again (empty now).
    context.changes.report(ClipLocation::library(deletedFolder));
}

} // namespace rovan
