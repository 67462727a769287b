/*
 * Keeps the main window's columns current after start-up. Each column maps to a ClipLocation;
 * every store change comes in through refresh, which reloads only the columns whose location it
 * touches. showGroup, showLibrary and setTwoGroups switch what the group columns show, write the
 * choice back to the settings and last-library and last-group files, and refill the name displays.
 * pick turns a slot into a ClipRef holding its location and clip identity, and resolve finds that
 * clip again later, even after it has moved within the column. groupFilled follows every group
 * column fill.
 */
#include "ColumnState.h"

#include "library/Arranging.h"
#include "library/GroupLoading.h"
#include "mainwindow/SlotActions.h"
#include "store/CapturePlacement.h"
#include "store/ClipboardColumnRepair.h"
#include "store/LibraryRemoval.h"
#include "store/StoreFile.h"
#include "store/StoreStep.h"
#include "store/TransferJournal.h"

#include <QFileInfo>

namespace rovan {

namespace {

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

HeaderView headerFromLabel(const NameLabel &label)
{
    return {label.caption, label.highlight.backColour, label.highlight.bold != 0,
            label.highlight.italic != 0};
}

} // namespace

ColumnState::ColumnState(AppContext &context, LibraryState &libraries, ColumnModel &model)
    : m_context(context), m_libraries(libraries), m_model(model)
{
    // Every store change comes through refresh, which reloads only what it touches.
    connect(&context.changes, &StoreChanges::changed, this, &ColumnState::refresh);
}

ClipLocation ColumnState::location(ColumnKind kind) const
{
    const QString &clips = m_context.folders.clipsFolder;
    switch (kind) {
    case ColumnKind::Clipboard: return ClipLocation::clipboard(clips);
    case ColumnKind::Palette4: return ClipLocation::palette(clips, kPalette4Digit);
    case ColumnKind::Centre:
        // Outside Two Groups mode the centre column is a palette, clamped to 0..2 as
        // loadPaletteColumn does, so both name the same location.
        if (!m_libraries.twoGroups)
            return ClipLocation::palette(clips, qBound(0, int(m_context.settings.record().currentPalette), 2));
        return ClipLocation::group(m_libraries.centre.libraryFolder, m_libraries.centre.group);
    case ColumnKind::Group: return ClipLocation::group(m_libraries.right.libraryFolder, m_libraries.right.group);
    }
    // Reached only for a kind outside the four enumerators: an empty location.
    return {};
}

bool ColumnState::isShown(GroupColumn column) const
{
    // The right column is always shown; the centre only in Two Groups mode.
    return column == GroupColumn::Right || m_libraries.twoGroups;
}

void ColumnState::lookUpLibraryLabel(GroupColumnState &state, int library)
{
    const LibraryNameLookup lookup = lookUpLibraryName(m_context.folders, library);
    state.libName.caption = lookup.label.caption;
    // A lookup with no highlight keeps the label's previous highlight.
    if (lookup.highlightSet)
        state.libName.highlight = lookup.label.highlight;
}

void ColumnState::showGroup(GroupColumn c, int group)
{
    GroupColumnState &state = column(c);
    // An out-of-range group is clamped to 0..kGroupsPerLibrary - 1.
    group = qBound(0, group, kGroupsPerLibrary - 1);
    // The folder may have gone since it was shown: made again, empty.
    makeFolder(state.libraryFolder);
    writeLastGroup(state.libraryFolder, c, group);
    // Shown from memory, not read back: a library folder that cannot be
    // written must still show the group the user asked for.
    state.group = group;
    // A hidden column is not filled; only its group name is looked up, so the name displays stay
    // right when it is the control column.
    if (isShown(c))
        fill(c);
    else
        state.groupName = lookUpGroupName(state.libraryFolder, group);
    refreshNameDisplays();
}

void ColumnState::showLibrary(GroupColumn c, int library, std::optional<int> group)
{
    // Clamped to 0..kLibraries - 1 before anything is looked up or written.
    library = qBound(0, library, kLibraries - 1);
    GroupColumnState &own = column(c);
    // Looked up before the folder is formed: an unreachable data folder falls back here.
    lookUpLibraryLabel(own, library);
    own.library = library;
    own.libraryFolder = m_context.folders.libraryFolder(library);
    SettingsRecord &settings = m_context.settings.record();
    (c == GroupColumn::Right ? settings.currentLibrary : settings.secondLibrary) = qint16(library);
    // The start-up reads the libraries back from these files.
    writeLastLibrary(m_context.folders, c, library);
    GroupColumnState &other = column(c == GroupColumn::Right ? GroupColumn::Centre : GroupColumn::Right);
    // Both columns on the same library share its folder and label, so a name looked up for one is
    // shown by the other too.
    if (other.library == library) {
        other.libraryFolder = own.libraryFolder;
        other.libName = own.libName;
    }
    // The folder is made and any interrupted group move finished before the last group is read, so
    // the read sees settled files.
    makeFolder(own.libraryFolder);
    finishInterruptedGroupMove(own.libraryFolder);
    // A group given by the caller is clamped and written back as this column's last group; with
    // none, the last group read from the folder is used.
    own.group = group ? qBound(0, *group, kGroupsPerLibrary - 1) : readLastGroup(own.libraryFolder, c);
    if (group)
        writeLastGroup(own.libraryFolder, c, own.group);
    if (isShown(c))
        fill(c);
    else
        own.groupName = lookUpGroupName(own.libraryFolder, own.group);
    refreshNameDisplays();
}

void ColumnState::setTwoGroups(bool on)
{
    // Set before showLibrary, so isShown finds the centre shown and fills it as a group column.
    m_libraries.twoGroups = on;
    if (on) {
        // The second library comes from the last-library files, not from the settings.
        const int second = readLastLibraries(m_context.folders).second;
        showLibrary(GroupColumn::Centre, second);
    } else {
        // Turning the mode off hands control back to the right column and shows the palette in the
        // centre again.
        m_libraries.controlColumnIsCentre = false;
        loadPaletteColumn();
    }
    refreshNameDisplays();
}

void ColumnState::refresh(const ClipLocation &changed)
{
    bool groupTouched = false;
    // Each column is checked against the changed location; one change can touch several columns.
    for (const ColumnKind kind : {ColumnKind::Clipboard, ColumnKind::Group, ColumnKind::Centre, ColumnKind::Palette4}) {
        if (!location(kind).isTouchedBy(changed))
            continue;
        if (kind == ColumnKind::Clipboard) {
            refillClipboard();
        } else if (kind == ColumnKind::Palette4) {
            loadPalette4Column();
        } else if (kind == ColumnKind::Centre && !m_libraries.twoGroups) {
            loadPaletteColumn();
        } else {
            const GroupColumn c = kind == ColumnKind::Group ? GroupColumn::Right : GroupColumn::Centre;
            // A change to the whole library can rename it, so its label is looked up again before
            // the column is refilled.
            if (changed.number == ClipLocation::kAnyGroup)
                lookUpLibraryLabel(column(c), column(c).library);
            fill(c);
            groupTouched = true;
        }
    }
    // The centre column's library outside Two Groups mode is remembered,
    // not shown: its names follow all the same.
    GroupColumnState &centre = m_libraries.centre;
    // The hidden centre group only needs its names updated; nothing is filled.
    if (!m_libraries.twoGroups && ClipLocation::group(centre.libraryFolder, centre.group).isTouchedBy(changed)) {
        if (changed.number == ClipLocation::kAnyGroup)
            lookUpLibraryLabel(centre, centre.library);
        centre.groupName = lookUpGroupName(centre.libraryFolder, centre.group);
    }
    // Displays are refreshed only when a group column was refilled; a name change of the hidden
    // centre alone does not refresh them.
    if (groupTouched)
        refreshNameDisplays();
}

void ColumnState::refillClipboard()
{
    const QString &clips = m_context.folders.clipsFolder;
    // Unlike loadClipboardColumn there is no repair and no clearing first: slots above
    // lastUsedSlot are set empty within the loop, so a column that shrank is emptied here.
    m_model.lastUsedSlot = findLastUsedSlot(clips);
    HoverHighlight &hover = m_model.hover;
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        SlotView view = s <= m_model.lastUsedSlot ? readSlot(clips + ClipFiles::clipboardDescription(s)) : SlotView{};
        // The slot under the pointer keeps its highlight; its own colour is
        // what gets painted back.
        if (hover.kind == qint16(ColumnKind::Clipboard) && hover.slot == s) {
            // If the file colour changed while hovered, the slot keeps showing its highlight and
            // restoreHoverHighlight later paints the new colour back.
            hover.savedColour = view.backColour;
            view.backColour = m_model.slot(ColumnKind::Clipboard, s).backColour;
        }
        m_model.setSlot(ColumnKind::Clipboard, s, view);
    }
}

ClipIdentity ColumnState::identityAt(ColumnKind kind, int slot) const
{
    const ClipPair files = slotClipFiles(kind, slot, m_context.folders, m_libraries,
                                         m_context.settings.record().currentPalette);
    // The identity comes from both the data and description files of the slot.
    return clipIdentityOf(files.data, files.description);
}

ClipRef ColumnState::pick(ColumnKind kind, int slot) const
{
    // An invalid slot still records its kind and location, with slot -1 and an empty identity.
    if (!ColumnModel::isValidSlot(kind, slot))
        return {kind, location(kind), -1, {}};
    return {kind, location(kind), slot, identityAt(kind, slot)};
}

std::optional<int> ColumnState::resolve(const ClipRef &ref) const
{
    // A slot out of range, or a column that now shows another location, such as another palette,
    // resolves to nothing.
    if (!ColumnModel::isValidSlot(ref.column, ref.slot) || location(ref.column) != ref.location)
        return std::nullopt;
    if (identityAt(ref.column, ref.slot) == ref.identity)
        return ref.slot;
    // Nothing picked at an empty slot can be followed elsewhere.
    if (ref.identity.isNone())
        return std::nullopt;
    // The first other slot holding the same identity is where the clip is taken to have moved.
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        if (s != ref.slot && identityAt(ref.column, s) == ref.identity)
            return s;
    }
    return std::nullopt;
}

void ColumnState::loadAllColumns()
{
    const StoreStep step;
    StoreFolders &folders = m_context.folders;
    SettingsRecord &settings = m_context.settings.record();
    // A move of clips that a crash cut short is finished before any column is read.
    finishInterruptedFileSteps(folders.dataFolder);
    // Each interrupted step is finished, and staged leftovers removed, before any library or
    // column is read.
    finishInterruptedLibraryRemoval(folders.dataFolder);
    finishInterruptedCapture(folders.clipsFolder);
    removeStagedLeftovers(folders.programFolder, folders.dataFolder, folders.clipsFolder);
    const LastLibraries last = readLastLibraries(folders);
    settings.currentLibrary = qint16(last.current);
    settings.secondLibrary = qint16(last.second);
    m_libraries.right.library = last.current;
    m_libraries.centre.library = last.second;

    // Both labels are looked up here, so the centre's is ready before Two Groups mode shows it.
    lookUpLibraryLabel(m_libraries.right, m_libraries.right.library);
    lookUpLibraryLabel(m_libraries.centre, m_libraries.centre.library);
    // Formed after the lookups: an unreachable data folder has fallen back by now.
    m_libraries.right.libraryFolder = folders.libraryFolder(m_libraries.right.library);
    m_libraries.centre.libraryFolder = folders.libraryFolder(m_libraries.centre.library);

    loadPaletteColumn();
    loadPalette4Column();
    loadClipboardColumn();
    loadGroupColumn(m_model, m_libraries, GroupColumn::Right);
    // Only the right column is filled at start-up, so only it is announced.
    emit groupFilled(GroupColumn::Right);
}

void ColumnState::fill(GroupColumn c)
{
    fillGroupColumn(m_model, m_libraries, c);
    // Emitted after every fill, whichever path asked for it.
    emit groupFilled(c);
}

void ColumnState::loadPaletteColumn()
{
    clearForRefill(m_model, ColumnKind::Centre);
    const SettingsRecord &settings = m_context.settings.record();
    // The same clamp as location uses, so the palette read is the one refresh compares against.
    const int digit = qBound(0, int(settings.currentPalette), 2);
    HeaderView header;
    header.caption = QStringLiteral("Palette %1").arg(digit + 1);
    if (settings.colouredColumns == 1) {
        m_model.setFrameColour(ColumnKind::Centre, kPaletteColours[digit].frame);
        header.backColour = kPaletteColours[digit].header;
    }
    m_model.setHeader(ColumnKind::Centre, header);
    for (int s = 0; s < kSlotsPerColumn; ++s)
        m_model.setSlot(ColumnKind::Centre, s,
                        readSlot(m_context.folders.clipsFolder + ClipFiles::paletteDescription(digit, s)));
}

void ColumnState::loadPalette4Column()
{
    m_model.clearColumn(ColumnKind::Palette4);
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        const QString path = m_context.folders.clipsFolder + ClipFiles::paletteDescription(kPalette4Digit, s);
        // Missing palette 4 files leave their slots as cleared above.
        if (QFileInfo::exists(path))
            m_model.setSlot(ColumnKind::Palette4, s, readSlot(path));
    }
}

void ColumnState::loadClipboardColumn()
{
    m_model.clearColumn(ColumnKind::Clipboard);
    // The repaired files decide lastUsedSlot, and so which slots are read.
    repairClipboardColumn(m_context.folders.clipsFolder);
    m_model.lastUsedSlot = findLastUsedSlot(m_context.folders.clipsFolder);
    for (int s = 0; s <= m_model.lastUsedSlot; ++s)
        m_model.setSlot(ColumnKind::Clipboard, s,
                        readSlot(m_context.folders.clipsFolder + ClipFiles::clipboardDescription(s)));
}

void ColumnState::applyColumnColours()
{
    const bool coloured = m_context.settings.record().colouredColumns == 1;
    m_model.setFrameColour(ColumnKind::Clipboard, coloured ? kGreyFrame : kButtonFace);
    m_model.setFrameColour(ColumnKind::Palette4, coloured ? kGreyFrame : kButtonFace);
    m_model.setFrameColour(ColumnKind::Group, coloured ? kGroupFrame : kButtonFace);
    // Outside Two Groups mode the centre frame takes palette 1's colour whatever palette is
    // current.
    m_model.setFrameColour(ColumnKind::Centre,
                           coloured ? (m_libraries.twoGroups ? kGroupFrame : kPaletteColours[0].frame)
                                    : kButtonFace);
    m_model.setPastingKeyColour(coloured ? kPastingKeyRed : kButtonFace);
}

void ColumnState::refreshNameDisplays()
{
    const GroupColumnState &control = m_libraries.controlColumn();
    QString folder = control.libraryFolder;
    // The slash is dropped first so the last 10 characters end in the folder's own name.
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_model.setNameDisplays(control.groupName, control.libName, folder.right(10));
    m_model.setHeader(ColumnKind::Group, headerFromLabel(m_libraries.right.groupName));
    // Outside Two Groups mode the centre header keeps its palette caption.
    if (m_libraries.twoGroups)
        m_model.setHeader(ColumnKind::Centre, headerFromLabel(m_libraries.centre.groupName));
}

} // namespace rovan
