/*
 * Writes an edited group or library name, with its highlight, into the matching catalogue file,
 * then reports a change so the columns read the name again. Both functions find the column's
 * library folder, group and library through ColumnState. Both hold a StoreStep for the whole write
 * and normalise the name with withName first. The group name goes into a catalogue in the library
 * folder. The library name goes into a catalogue in the data folder, keyed by the library.
 */
#include "NameStoring.h"

#include "library/LibraryState.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"
#include "store/StoreStep.h"

namespace rovan {

namespace {
NameLabel withName(NameLabel label)
{
    // Only trailing spaces are chopped: "Ideas  " becomes "Ideas", leading spaces stay, and "   "
    // becomes empty and so takes the untitled name.
    while (label.caption.endsWith(QLatin1Char(' ')))
        label.caption.chop(1);
    if (label.caption.isEmpty())
        label.caption = QLatin1String(kUntitled);
    return label;
}
} // namespace

void storeGroupName(AppContext &context, ColumnState &columns, GroupColumn column, NameLabel edited)
{
    // Kept alive until the function returns, so the lookup, the write and the report all happen
    // under one store step.
    const StoreStep step;
    const GroupColumnState &state = columns.libraries().column(column);
    lookUpGroupName(state.libraryFolder, state.group); // makes the folder and its catalogue
    const NameLabel named = withName(edited);
    writeCatalogueEntry(state.libraryFolder + QLatin1String(kGroupCatalogueName), state.group,
                        CatalogueEntry{named.caption, named.highlight});
    // Every column that shows the group reads its name again.
    context.changes.report(ClipLocation::group(state.libraryFolder, state.group));
}

void storeLibraryName(AppContext &context, ColumnState &columns, GroupColumn column, NameLabel edited)
{
    const StoreStep step;
    const GroupColumnState &state = columns.libraries().column(column);
    const NameLabel named = withName(edited);
    // The library catalogue lives in the data folder, not in any library folder, so that folder is
    // made before the entry is written.
    makeFolder(context.folders.dataFolder);
    writeCatalogueEntry(context.folders.dataFolder + QLatin1String(kLibraryCatalogueName), state.library,
                        CatalogueEntry{named.caption, named.highlight});
    // Reported as the library's location rather than a group's, so every column showing that
    // library, in either position, picks up the new name.
    context.changes.report(ClipLocation::library(state.libraryFolder));
}

} // namespace rovan
