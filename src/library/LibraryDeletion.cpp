#include "LibraryDeletion.h"

#include "library/GroupLoading.h"
#include "mainwindow/ColumnLoader.h"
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

void deleteLibrary(AppContext &context, LibraryState &libraries, ColumnModel &model, ColumnLoader &loader,
                   GroupColumn column)
{
    StoreFolders &folders = context.folders;
    SettingsRecord &settings = context.settings.record();
    const GroupColumn other = column == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right;
    const int deleted = libraries.column(column).library;
    const bool bothShowIt = libraries.column(other).library == deleted;
    const bool otherColumnShown = libraries.twoGroups;

    model.clearPreview();
    removeLibraryFolder(libraries.column(column).libraryFolder);
    clearForRefill(model, columnKindOf(column));
    if (bothShowIt && otherColumnShown)
        clearForRefill(model, columnKindOf(other));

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

    for (GroupColumn c : changed) {
        GroupColumnState &state = libraries.column(c);
        state.library = next;
        state.libraryFolder = folders.libraryFolder(next);
        (c == GroupColumn::Right ? settings.currentLibrary : settings.secondLibrary) = qint16(next);
        // The start-up reads the libraries back from these files: without
        // them the next start would show the deleted number again.
        writeLastLibrary(folders, c, next);
        if (c == GroupColumn::Right || libraries.twoGroups)
            loadGroupColumn(model, libraries, c);
    }
    context.settings.save();
    for (GroupColumnState *state : {&libraries.right, &libraries.centre}) {
        if (!found) {
            state->libName = NameLabel{QLatin1String(kUntitled), HighlightRecord{}};
            continue;
        }
        const LibraryNameLookup lookup = lookUpLibraryName(folders, state->library);
        state->libName.caption = lookup.label.caption;
        if (lookup.highlightSet)
            state->libName.highlight = lookup.label.highlight;
    }
    loader.refreshNameDisplays();
}

} // namespace rovan
