#include "NameStoring.h"

#include "library/LibraryState.h"
#include "mainwindow/ColumnLoader.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

namespace rovan {

namespace {
GroupColumn otherColumn(GroupColumn column)
{
    return column == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right;
}

NameLabel withName(NameLabel label)
{
    while (label.caption.endsWith(QLatin1Char(' ')))
        label.caption.chop(1);
    if (label.caption.isEmpty())
        label.caption = QLatin1String(kUntitled);
    return label;
}
} // namespace

void storeGroupName(LibraryState &libraries, ColumnLoader &loader, GroupColumn column, NameLabel edited)
{
    GroupColumnState &state = libraries.column(column);
    lookUpGroupName(state.libraryFolder, state.group); // makes the folder and its catalogue
    state.groupName = withName(edited);
    writeCatalogueEntry(state.libraryFolder + QLatin1String(kGroupCatalogueName), state.group,
                        CatalogueEntry{state.groupName.caption, state.groupName.highlight});
    // The other column may show the same group.
    GroupColumnState &other = libraries.column(otherColumn(column));
    other.groupName = lookUpGroupName(other.libraryFolder, other.group);
    loader.refreshNameDisplays();
}

void storeLibraryName(AppContext &context, LibraryState &libraries, ColumnLoader &loader, GroupColumn column,
                      NameLabel edited)
{
    GroupColumnState &state = libraries.column(column);
    state.libName = withName(edited);
    GroupColumnState &other = libraries.column(otherColumn(column));
    if (other.library == state.library)
        other.libName = state.libName;
    makeFolder(context.folders.dataFolder);
    writeCatalogueEntry(context.folders.dataFolder + QLatin1String(kLibraryCatalogueName), state.library,
                        CatalogueEntry{state.libName.caption, state.libName.highlight});
    loader.refreshNameDisplays();
}

} // namespace rovan
