#include "ChooserActions.h"

#include "library/Arranging.h"
#include "library/GroupLoading.h"
#include "store/DescriptionFile.h"

#include <QFileInfo>

namespace rovan {

static QString lastGroupFile(const QString &libraryFolder, GroupColumn column)
{
    return libraryFolder + QLatin1String(column == GroupColumn::Right ? kLastGroupName : kLastGroup2Name);
}

ChooserActions::ChooserActions(ChooserMode mode, AppContext &context, ColumnState &columns)
    : m_mode(mode), m_context(context), m_columns(columns)
{}

const GroupColumnState &ChooserActions::ownColumn() const
{
    const LibraryState &libraries = m_columns.libraries();
    return chooserColumn(m_mode) == GroupColumn::Right ? libraries.right : libraries.centre;
}

int ChooserActions::currentEntry() const
{
    const GroupColumn column = chooserColumn(m_mode);
    if (isLibraryMode(m_mode)) {
        const SettingsRecord &record = m_context.settings.record();
        return column == GroupColumn::Right ? record.currentLibrary : record.secondLibrary;
    }
    return ownColumn().group;
}

QList<CatalogueEntry> ChooserActions::loadEntries()
{
    if (isLibraryMode(m_mode))
        return loadLibraryList(m_context.folders, currentEntry());
    return loadGroupList(ownColumn().libraryFolder, currentEntry());
}

bool ChooserActions::saveCatalogue(const QList<CatalogueEntry> &entries)
{
    if (!isLibraryMode(m_mode)) {
        const bool saved = saveGroupCatalogue(ownColumn().libraryFolder, entries);
        m_context.changes.report(ClipLocation::library(ownColumn().libraryFolder));
        return saved;
    }
    const bool saved = saveLibraryCatalogue(m_context.folders, entries);
    // Any library's name may have changed: both columns read theirs again.
    m_context.changes.report(ClipLocation::library(m_columns.libraries().right.libraryFolder));
    if (m_columns.libraries().centre.libraryFolder != m_columns.libraries().right.libraryFolder)
        m_context.changes.report(ClipLocation::library(m_columns.libraries().centre.libraryFolder));
    return saved;
}

bool ChooserActions::arrange(ChooserState &state, int source, int target)
{
    if (source == target)
        return false;
    // The files move first: until the catalogue follows, the clips are
    // still reachable under the old number's name.
    const bool moved = isLibraryMode(m_mode) ? moveLibraryFolder(m_context.folders.dataFolder, source, target)
                                             : moveGroupFiles(ownColumn().libraryFolder, source, target);
    if (!moved)
        return false;
    state.moveEntry(source, target);
    // The columns follow first: the catalogue's report then reaches them at
    // their new places, never at a folder that has gone.
    if (isLibraryMode(m_mode))
        followLibraryMove(source, target);
    else
        followGroupMove(source, target);
    saveCatalogue(state.entries());
    return true;
}

void ChooserActions::followLibraryMove(int source, int target)
{
    const QString sourceFolder = m_context.folders.libraryFolder(source);
    for (GroupColumn column : {GroupColumn::Right, GroupColumn::Centre}) {
        const GroupColumnState &state = column == GroupColumn::Right ? m_columns.libraries().right
                                                                     : m_columns.libraries().centre;
        if (state.library == source)
            m_columns.showLibrary(column, target, state.group);
    }
    m_context.changes.report(ClipLocation::library(sourceFolder));
    m_context.changes.report(ClipLocation::library(m_context.folders.libraryFolder(target)));
}

void ChooserActions::followGroupMove(int source, int target)
{
    const QString folder = ownColumn().libraryFolder;
    for (GroupColumn column : {GroupColumn::Right, GroupColumn::Centre}) {
        const GroupColumnState &state = column == GroupColumn::Right ? m_columns.libraries().right
                                                                     : m_columns.libraries().centre;
        if (state.libraryFolder == folder) {
            // A column that showed the moved group follows it.
            if (state.group == source)
                m_columns.showGroup(column, target);
        } else if (const QString file = lastGroupFile(folder, column);
                   QFileInfo::exists(file) && readOneNumber(file) == source) {
            // The library remembers the moved group for a column that shows
            // another library now.
            writeLastGroup(folder, column, target);
        }
    }
    // Whatever else shows either group (the other column) reads them again.
    m_context.changes.report(ClipLocation::group(folder, source));
    m_context.changes.report(ClipLocation::group(folder, target));
}

void ChooserActions::applyChoice(const ChooserState &state)
{
    m_columns.model().clearPreview();
    const int n = state.chosenEntry();
    // The catalogue first, so the column reads the names as the chooser left them.
    saveCatalogue(state.entries());
    if (isLibraryMode(m_mode))
        m_columns.showLibrary(chooserColumn(m_mode), n);
    else
        m_columns.showGroup(chooserColumn(m_mode), n);
    m_context.settings.save();
}

} // namespace rovan
