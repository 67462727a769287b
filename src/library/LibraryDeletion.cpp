#include "LibraryDeletion.h"

#include "library/GroupLoading.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

#include <QDir>

namespace rovan {

namespace {

// Removes the files of a folder (links themselves, never what they point
// to), then the folder. What cannot be removed stays; the rest goes on.
void removeLibraryFolder(const QString &folder)
{
    const QDir dir(folder);
    const auto files = dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        QFile::remove(file.filePath());
    QDir().rmdir(folder);
}

} // namespace

void deleteLibrary(AppContext &context, ColumnState &columns, GroupColumn column)
{
    StoreFolders &folders = context.folders;
    const LibraryState &libraries = columns.libraries();
    const GroupColumn other = column == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right;
    const int deleted = libraries.column(column).library;
    const QString deletedFolder = libraries.column(column).libraryFolder;
    const bool bothShowIt = libraries.column(other).library == deleted;

    columns.model().clearPreview();
    removeLibraryFolder(deletedFolder);
    makeFolder(folders.dataFolder);
    writeCatalogueEntry(folders.dataFolder + QLatin1String(kLibraryCatalogueName), deleted, CatalogueEntry{});
    const QList<CatalogueEntry> entries = loadLibraryList(folders, -1);

    int next = 0;
    bool found = false;
    for (int n = 0; n < kLibraries && !found; ++n) {
        if (n != deleted && !entries.at(n).name.isEmpty()) {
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
