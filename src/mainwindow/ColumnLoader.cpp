/*
 * Reads the main window's columns from disk into a ColumnModel and keeps their headers, frame
 * colours and name displays in line with the settings and LibraryState. loadAllColumns is the
 * start-up path: it finishes an interrupted file move, reads the last libraries into both the
 * settings and the two group column states, looks up their names, forms their folders and then
 * loads each column in turn. The other methods reload one column or reapply colours and names
 * after a setting changes; the window follows the model's change signals.
 */
#include "ColumnLoader.h"

#include "library/GroupLoading.h"
#include "store/ClipboardColumnRepair.h"
#include "store/TransferJournal.h"

#include <QFileInfo>

namespace rovan {

namespace {

// One entry per palette index 0..2, the index loadPaletteColumn takes from the current palette.
struct PaletteColours {
    quint32 frame;
    quint32 header;
};
// Palettes 1, 2 and 3 in coloured columns.
constexpr PaletteColours kPaletteColours[] = {
    {0x008080FF, 0x00C0C0FF}, {0x0080FF80, 0x00C0FFC0}, {0x0080FFFF, 0x00C0FFFF}};

constexpr quint32 kGreyFrame = 0x00C0C0C0;
constexpr quint32 kGroupFrame = 0x00FF8080;
constexpr quint32 kPastingKeyRed = 0x008080FF;

// Non-zero bold and italic values become true.
HeaderView headerFromLabel(const NameLabel &label)
{
    return {label.caption, label.highlight.backColour, label.highlight.bold != 0,
            label.highlight.italic != 0};
}

} // namespace

ColumnLoader::ColumnLoader(AppContext &context, LibraryState &libraries, ColumnModel &model)
    : m_context(context), m_libraries(libraries), m_model(model)
{}

void ColumnLoader::loadAllColumns()
{
    StoreFolders &folders = m_context.folders;
    SettingsRecord &settings = m_context.settings.record();
    // A move of clips that a crash cut short is finished before any column is read.
    finishInterruptedFileSteps(folders.dataFolder);
    // Written to both the settings and the group column states so each of them starts from the
    // same libraries.
    const LastLibraries last = readLastLibraries(folders);
    settings.currentLibrary = qint16(last.current);
    settings.secondLibrary = qint16(last.second);
    m_libraries.right.library = last.current;
    m_libraries.centre.library = last.second;

    // The centre state is looked up too, even outside Two Groups mode, so its names are ready when
    // the mode is turned on.
    for (GroupColumnState *state : {&m_libraries.right, &m_libraries.centre}) {
        const LibraryNameLookup lookup = lookUpLibraryName(folders, state->library);
        state->libName.caption = lookup.label.caption;
        // A lookup with no highlight leaves the state's previous highlight as it was.
        if (lookup.highlightSet)
            state->libName.highlight = lookup.label.highlight;
    }
    // Formed after the lookups: an unreachable data folder has fallen back by now.
    m_libraries.right.libraryFolder = folders.libraryFolder(m_libraries.right.library);
    m_libraries.centre.libraryFolder = folders.libraryFolder(m_libraries.centre.library);

    loadPaletteColumn();
    loadPalette4Column();
    loadClipboardColumn();
    // Only the right group column is filled here; the centre column is loaded as the palette
    // column above.
    loadGroupColumn(m_model, m_libraries, GroupColumn::Right);
}

void ColumnLoader::loadPaletteColumn()
{
    clearForRefill(m_model, ColumnKind::Centre);
    const SettingsRecord &settings = m_context.settings.record();
    // A stored palette outside 0..2 is clamped: 7 shows Palette 3 and -1 shows Palette 1, and
    // digit also indexes kPaletteColours.
    const int digit = qBound(0, int(settings.currentPalette), 2);
    HeaderView header;
    header.caption = QStringLiteral("Palette %1").arg(digit + 1);
    // Only a setting of exactly 1 colours the column; otherwise the frame keeps its colour and the
    // header the default background.
    if (settings.colouredColumns == 1) {
        m_model.setFrameColour(ColumnKind::Centre, kPaletteColours[digit].frame);
        header.backColour = kPaletteColours[digit].header;
    }
    m_model.setHeader(ColumnKind::Centre, header);
    for (int s = 0; s < kSlotsPerColumn; ++s)
        m_model.setSlot(ColumnKind::Centre, s,
                        readSlot(m_context.folders.clipsFolder + ClipFiles::paletteDescription(digit, s)));
}

void ColumnLoader::loadPalette4Column()
{
    // Cleared first and filled only where a description file exists, so a missing file leaves its
    // slot empty.
    m_model.clearColumn(ColumnKind::Palette4);
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        const QString path = m_context.folders.clipsFolder + ClipFiles::paletteDescription(kPalette4Digit, s);
        if (QFileInfo::exists(path))
            m_model.setSlot(ColumnKind::Palette4, s, readSlot(path));
    }
}

void ColumnLoader::loadClipboardColumn()
{
    m_model.clearColumn(ColumnKind::Clipboard);
    // Repaired before the last used slot is found, so the count comes from the repaired files.
    repairClipboardColumn(m_context.folders.clipsFolder);
    m_model.lastUsedSlot = findLastUsedSlot(m_context.folders.clipsFolder);
    // Slots above lastUsedSlot stay cleared; a lastUsedSlot of -1 reads none.
    for (int s = 0; s <= m_model.lastUsedSlot; ++s)
        m_model.setSlot(ColumnKind::Clipboard, s,
                        readSlot(m_context.folders.clipsFolder + ClipFiles::clipboardDescription(s)));
}

void ColumnLoader::applyColumnColours()
{
    const bool coloured = m_context.settings.record().colouredColumns == 1;
    m_model.setFrameColour(ColumnKind::Clipboard, coloured ? kGreyFrame : kButtonFace);
    m_model.setFrameColour(ColumnKind::Palette4, coloured ? kGreyFrame : kButtonFace);
    m_model.setFrameColour(ColumnKind::Group, coloured ? kGroupFrame : kButtonFace);
    // In Two Groups mode the centre is a group column; otherwise it takes palette 1's frame,
    // whatever palette is current.
    m_model.setFrameColour(ColumnKind::Centre,
                           coloured ? (m_libraries.twoGroups ? kGroupFrame : kPaletteColours[0].frame)
                                    : kButtonFace);
    m_model.setPastingKeyColour(coloured ? kPastingKeyRed : kButtonFace);
}

void ColumnLoader::refreshNameDisplays()
{
    const GroupColumnState &control = m_libraries.controlColumn();
    QString folder = control.libraryFolder;
    // The trailing slash is dropped before the last 10 characters are taken: "/data/Library07/"
    // shows "/Library07".
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_model.setNameDisplays(control.groupName, control.libName, folder.right(10));
    m_model.setHeader(ColumnKind::Group, headerFromLabel(m_libraries.right.groupName));
    // Outside Two Groups mode the centre header keeps its palette caption.
    if (m_libraries.twoGroups)
        m_model.setHeader(ColumnKind::Centre, headerFromLabel(m_libraries.centre.groupName));
}

} // namespace rovan
