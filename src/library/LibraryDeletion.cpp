#include "LibraryDeletion.h"

#include "library/GroupLoading.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QRegularExpression>

namespace rovan {

namespace {

// Whether a name is one the store writes in a library folder: clip pairs,
// the group catalogue and its older highlights, the remembered groups, the
// group-move journal, and staged copies of any of these.
bool isLibraryStoreFile(const QString &name)
{
    static const QRegularExpression own(QStringLiteral(
        R"(^((Group|Thumb)\d+\.\d+|GroupNames\.(dat|hlt)|LastGroup2?\.dat|Arrange\.dat)(\.new|\.edit)?$)"));
    return own.match(name).hasMatch();
}

// Removes the store's files of a library folder, then the folder. Every
// description goes before any clip data: a kill in between leaves whole
// pairs or data alone, which shows nothing, never a name that pastes
// nothing. A linked library folder is unlinked, never entered, and the
// user's own files in a real one stay (and with them the folder).
void removeLibraryFolder(const QString &folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QFileInfo(path).isSymLink()) {
        removeStoreFile(path);
        return;
    }
    const QDir dir(path);
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList descriptions, others;
    for (const QString &name : names) {
        if (!isLibraryStoreFile(name))
            continue;
        (name.startsWith(QLatin1String("Thumb")) ? descriptions : others).append(name);
    }
    for (const QString &name : descriptions + others)
        removeStoreFile(dir.filePath(name)); // a link itself, never what it points to
    QDir().rmdir(path);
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
