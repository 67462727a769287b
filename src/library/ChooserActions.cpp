#include "ChooserActions.h"

#include "library/Arranging.h"
#include "library/GroupLoading.h"
#include "store/DescriptionFile.h"

#include <QFileInfo>

namespace rovan {

static GroupColumn otherColumn(GroupColumn column)
{
    return column == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right;
}

static QString lastGroupFile(const QString &libraryFolder, GroupColumn column)
{
    return libraryFolder + QLatin1String(column == GroupColumn::Right ? kLastGroupName : kLastGroup2Name);
}

ChooserActions::ChooserActions(ChooserMode mode, AppContext &context, LibraryState &libraries,
                               ColumnModel &model)
    : m_mode(mode), m_context(context), m_libraries(libraries), m_model(model)
{}

qint16 &ChooserActions::settingsLibrary(GroupColumn column)
{
    SettingsRecord &record = m_context.settings.record();
    return column == GroupColumn::Right ? record.currentLibrary : record.secondLibrary;
}

bool ChooserActions::columnShown(GroupColumn column) const
{
    // The centre column shows a group only in Two Groups mode; otherwise it
    // holds the palette, which a group reload must not replace.
    return column == GroupColumn::Right || m_libraries.twoGroups;
}

int ChooserActions::currentEntry() const
{
    const GroupColumn column = chooserColumn(m_mode);
    if (isLibraryMode(m_mode)) {
        const SettingsRecord &record = m_context.settings.record();
        return column == GroupColumn::Right ? record.currentLibrary : record.secondLibrary;
    }
    return m_libraries.column(column).group;
}

QList<CatalogueEntry> ChooserActions::loadEntries()
{
    if (isLibraryMode(m_mode))
        return loadLibraryList(m_context.folders, currentEntry());
    return loadGroupList(ownColumn().libraryFolder, currentEntry());
}

bool ChooserActions::saveCatalogue(const QList<CatalogueEntry> &entries)
{
    if (isLibraryMode(m_mode))
        return saveLibraryCatalogue(m_context.folders, entries);
    return saveGroupCatalogue(ownColumn().libraryFolder, entries);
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
    saveCatalogue(state.entries());
    if (isLibraryMode(m_mode))
        followLibraryMove(source, target);
    else
        followGroupMove(source, target);
    return true;
}

void ChooserActions::followLibraryMove(int source, int target)
{
    for (GroupColumn column : {GroupColumn::Right, GroupColumn::Centre}) {
        GroupColumnState &state = m_libraries.column(column);
        if (state.library != source)
            continue;
        state.library = target;
        state.libraryFolder = m_context.folders.libraryFolder(target);
        settingsLibrary(column) = qint16(target);
        writeLastLibrary(m_context.folders, column, target);
    }
}

void ChooserActions::followGroupMove(int source, int target)
{
    const QString folder = ownColumn().libraryFolder;
    for (GroupColumn column : {GroupColumn::Right, GroupColumn::Centre}) {
        GroupColumnState &state = m_libraries.column(column);
        if (state.libraryFolder == folder) {
            if (state.group != source)
                continue;
            state.group = target;
        } else if (const QString file = lastGroupFile(folder, column);
                   !QFileInfo::exists(file) || readOneNumber(file) != source) {
            // The library remembers another group for a column that shows
            // another library now.
            continue;
        }
        writeLastGroup(folder, column, target);
    }
}

void ChooserActions::applyChoice(const ChooserState &state)
{
    m_model.clearPreview();
    const int n = state.chosenEntry();
    const CatalogueEntry &entry = state.entry(n);
    const NameLabel label{entry.name.isEmpty() ? QLatin1String(kUntitled) : entry.name, entry.highlight};
    if (isLibraryMode(m_mode))
        chooseLibrary(n, label, state.entries());
    else
        chooseGroup(n, label, state.entries());
}

void ChooserActions::chooseLibrary(int n, const NameLabel &label, const QList<CatalogueEntry> &entries)
{
    const GroupColumn column = chooserColumn(m_mode);
    GroupColumnState &own = m_libraries.column(column);
    own.libName = label;
    own.library = n;
    own.libraryFolder = m_context.folders.libraryFolder(n);
    if (columnShown(column))
        loadGroupColumn(m_model, m_libraries, column);
    settingsLibrary(column) = qint16(n);
    GroupColumnState &other = m_libraries.column(otherColumn(column));
    if (other.library == n) {
        other.libraryFolder = own.libraryFolder;
        other.libName = label;
    }
    m_context.settings.save();
    writeLastLibrary(m_context.folders, column, n);
    saveLibraryCatalogue(m_context.folders, entries);
}

void ChooserActions::chooseGroup(int n, const NameLabel &label, const QList<CatalogueEntry> &entries)
{
    const GroupColumn column = chooserColumn(m_mode);
    GroupColumnState &own = m_libraries.column(column);
    own.group = n;
    writeLastGroup(own.libraryFolder, column, n);
    // The catalogue first, so the reload reads the names as the chooser left them.
    saveGroupCatalogue(own.libraryFolder, entries);
    if (columnShown(column))
        loadGroupColumn(m_model, m_libraries, column);
    own.groupName = label;
}

} // namespace rovan
