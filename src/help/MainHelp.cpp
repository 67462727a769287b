/*
 * Builds the main window's quick-help texts and picks one by help key, index and display state.
 * Four tables hold the texts, each built once on first use: slot frames, column headers, the
 * numbered buttons sent as "mainmenu", and controls with one fixed text. mainWindowHelp searches
 * them in that order. For a slot it asks the state's callback whether the slot holds a clip, and
 * it reads the Two Groups flag. MainHelp wraps that lookup in a HelpRoutine fed by a state source
 * read on every call, and gives nothing while quick help is off.
 */
#include "MainHelp.h"

#include <QHash>

#include <array>

namespace rovan {

namespace {

// Shared by every slot that holds a clip, in every column; only the title differs between columns.
const QString kSlotClipText = QStringLiteral("CLICK = Paste\n"
                                             "RIGHT CLICK = Name/Color/Edit\n"
                                             "DRAG = Move/Delete/External Edit\n"
                                             "RIGHT DRAG = Copy");
// Empty-slot text for the frames that show a group in Two Groups: palframe uses it in place of its
// palette text, and libframe uses it in place of groupArea.
const QString kSecondGroupText =
    QStringLiteral("Drag clips from clipboard or other group area to store them here.\n\n"
                   "Right Click to create text clip.");

// A slot's help: with a clip or empty, in the normal layout and in Two Groups.
struct SlotHelp {
    // Passed with the slot index to MainHelpState::slotHasClip to choose between the clip texts
    // and the empty texts.
    ColumnKind column;
    // The clip texts; clipTwoGroups is used instead of clip while state.twoGroups is set.
    HelpText clip;
    HelpText clipTwoGroups;
    // The empty-slot texts, chosen by the same flag.
    HelpText empty;
    HelpText emptyTwoGroups;
};

// Keyed by the object name of each column's slot frame. The static table is filled from the locals
// below only on the first call; every later call returns that same table.
const QHash<QString, SlotHelp> &slotHelp()
{
    // Used for an empty clipboard slot in both layouts.
    const HelpText clipboardArea{
        QStringLiteral("Clipboard Area"),
        QStringLiteral("Clips appear here whenever you cut or copy.\n\n"
                       "When the clipboard is full (30 clips), the next clip causes the clipboard to scroll "
                       "with the new clip being added at the end and the first clip being discarded.")};
    const HelpText clipboardClip{QStringLiteral("Clipboard Clip"), kSlotClipText};
    const HelpText paletteClip{QStringLiteral("Palette Clip"), kSlotClipText};
    const HelpText groupClip{QStringLiteral("Library Group Clip"), kSlotClipText};
    const HelpText secondGroupArea{QStringLiteral("Library Group Area"), kSecondGroupText};
    // The Palette 4 frame uses this text in both layouts; it differs from paletteArea only in the
    // areas it names as sources.
    const HelpText palette4Area{
        QStringLiteral("Palette Area"),
        QStringLiteral("Drag Clips from group or other palette area to store them here.\n\n"
                       "Right Click to create text clip.")};
    const HelpText paletteArea{
        QStringLiteral("Palette Area"),
        QStringLiteral("Drag Clips from clipboard or group area to store them here.\n\n"
                       "Right Click to create text clip.")};
    const HelpText groupArea{
        QStringLiteral("Library Group Area"),
        QStringLiteral("Drag clips from clipboard or palette area to store them here.\n\n"
                       "Right Click to create text clip.")};
    // Example: key "palframe" in Two Groups gives the "Library Group Clip" title for a filled slot
    // and secondGroupArea for an empty one. In the normal layout the same key gives "Palette Clip"
    // and paletteArea.
    static const QHash<QString, SlotHelp> table{
        {QStringLiteral("clipframe"),
         {ColumnKind::Clipboard, clipboardClip, clipboardClip, clipboardArea, clipboardArea}},
        {QStringLiteral("p4frame"),
         {ColumnKind::Palette4, paletteClip, paletteClip, palette4Area, palette4Area}},
        {QStringLiteral("palframe"),
         {ColumnKind::Centre, paletteClip, groupClip, paletteArea, secondGroupArea}},
        {QStringLiteral("libframe"), {ColumnKind::Group, groupClip, groupClip, groupArea, secondGroupArea}},
    };
    return table;
}

// A column header's right-click line, in the normal layout and in Two Groups.
struct HeaderLine {
    // The right-click line of the header help; twoGroups replaces normal while state.twoGroups is
    // set.
    const char *normal;
    const char *twoGroups;
};

// Keyed by column header object name. Only allpals reads differently in Two Groups, because that
// layout replaces the palette area with a second group.
const QHash<QString, HeaderLine> &headerLines()
{
    static const QHash<QString, HeaderLine> table{
        {QStringLiteral("allclips"), {"RIGHT CLICK = Show palette 4.", "RIGHT CLICK = Show palette 4."}},
        {QStringLiteral("allp4s"), {"RIGHT CLICK = Show clipboard.", "RIGHT CLICK = Show clipboard."}},
        {QStringLiteral("allpals"), {"RIGHT CLICK = Switch palette.", "RIGHT CLICK = Switch group."}},
        {QStringLiteral("alllibs"), {"RIGHT CLICK = Switch group.", "RIGHT CLICK = Switch group."}},
    };
    return table;
}

// Keyed by the index that comes with the "mainmenu" key. Buttons 1 to 4 share one favourites text.
// Indices 8 to 10, and any below 0 or above 11, have no entry, so mainWindowHelp returns none for
// them.
const QHash<int, HelpText> &menuHelp()
{
    const HelpText favourites{
        QStringLiteral("Favourite Programs"),
        QStringLiteral("Click to start program.\n"
                       "Drag clip here to edit in program.\n\n"
                       "You can set up which programs these buttons start from the Options "
                       "window.")};
    static const QHash<int, HelpText> table{
        {0, {QStringLiteral("Main Control Panel"), QStringLiteral("User Options.")}},
        {1, favourites},
        {2, favourites},
        {3, favourites},
        {4, favourites},
        {5,
         {QStringLiteral("Text Search"),
          QStringLiteral("Finds text in clip names and the first 1000 characters of text clips.\n\n"
                         "Shortcut key = Space Bar")}},
        {6,
         {QStringLiteral("Upgrades are free."),
          QStringLiteral("Shows the version that you are using plus a link to the free upgrades web page.")}},
        {7,
         {QStringLiteral("Palette Toggle"),
          QStringLiteral(
              "There are three palettes. You can switch palettes by clicking here or by right clicking "
              "on the palette column header.\n\n"
              "Shortcut key = Shift")}},
        {11,
         {QStringLiteral("Display Mode"), QStringLiteral("Replaces palette area with a second group.\n\n"
                                                         "Allows you to move clips between groups.\n"
                                                         "Allows you to move groups between libraries.")}},
    };
    return table;
}

// Controls whose help depends on neither index nor layout. clipmask, palmask and libmask share one
// pasting-key text; picture2 carries a title with an empty text.
const QHash<QString, HelpText> &plainHelp()
{
    const HelpText pastingKey{
        QStringLiteral("Pasting Key"),
        QStringLiteral("Type this key to paste the clip.\n\n"
                       "Use the left and right keys to move the Pasting Keys between sections.\n"
                       "Use the up and down keys to change groups.")};
    static const QHash<QString, HelpText> table{
        {QStringLiteral("rf"),
         {QStringLiteral("Clip Capture Off"), QStringLiteral("Click to turn capturing back on.")}},
        {QStringLiteral("frown"),
         {QStringLiteral("Indirect Paste Mode"),
          QStringLiteral("Indirect paste mode is selected in options.\n"
                         "Clips are sent to the clipboard without actually pasting them.\n\n"
                         "Click for Direct Paste Mode.")}},
        {QStringLiteral("porfoption"),
         {QStringLiteral("Paste or Form-Fill Option"),
          QStringLiteral(
              "P = Paste. F = Form-fill\n\n"
              "With form-fill selected, any text already in the field is over written and the cursor "
              "tabs to the next field.")}},
        {QStringLiteral("capturebtn"),
         {QStringLiteral("Clip Capture On/Off"),
          QStringLiteral("Turns clip capture on or off.\n\n"
                         "You can turn clip capturing off and still paste existing clips.")}},
        {QStringLiteral("clipmask"), pastingKey},
        {QStringLiteral("palmask"), pastingKey},
        {QStringLiteral("libmask"), pastingKey},
        {QStringLiteral("stripbutton"),
         {QStringLiteral("Text Stripping Option"),
          QStringLiteral(
              "Clicking this button will paste only the plain text from the clip, discarding any font "
              "information or embedded graphics.\n\n"
              "Can be turned on or off from the Options window.")}},
        {QStringLiteral("dialbutton"),
         {QStringLiteral("Phone Dial Button"),
          QStringLiteral(
              "Lift the handset and click to call this number.\n\n"
              "Dialling via a calling card is also supported. Click the help button in the panel below "
              "to find out how to set it up.")}},
        {QStringLiteral("runbutton"),
         {QStringLiteral("Program Launch Button"), QStringLiteral("Runs the program.")}},
        {QStringLiteral("openbutton"),
         {QStringLiteral("File Open Button"), QStringLiteral("Opens the file or folder.")}},
        {QStringLiteral("webbutton"),
         {QStringLiteral("Browser Launch Button"),
          QStringLiteral("Opens a browser window with this web site in it.")}},
        {QStringLiteral("emailbutton"),
         {QStringLiteral("Write Email Button"),
          QStringLiteral("Starts a new email to this address.\n\n"
                         "Uses the email program chosen in your desktop's settings.")}},
        {QStringLiteral("picture2"), {QStringLiteral("Clip Group Controls"), QString()}},
        {QStringLiteral("emptybtn"),
         {QStringLiteral("Empty Group Finder"), QStringLiteral("Selects next unused group.")}},
        {QStringLiteral("namegroupbtn"),
         {QStringLiteral("Name Group Control"),
          QStringLiteral("Click to name or re-name the current group.")}},
        {QStringLiteral("showgroupname"),
         {QStringLiteral("Group Name"),
          QStringLiteral("Dispays the name of the current clip group.\n\n"
                         "You can select a group by name by clicking here or by right clicking on the column "
                         "header.\n\n"
                         "Shortcut key = Ctrl+G")}},
        {QStringLiteral("controlcolumnoption"),
         {QStringLiteral("Column Select Buttons"),
          QStringLiteral("Determines which column the group and library controls work on when two groups are "
                         "displayed.")}},
        {QStringLiteral("video"),
         {QStringLiteral("Group Browse Controls"),
          QStringLiteral(
              "Use these recorder style controls to browse the clip groups in the current library.\n\n"
              "Shortcut keys = Up/Down")}},
        {QStringLiteral("speedoption"),
         {QStringLiteral("Browse Speed Controls"),
          QStringLiteral(
              "Selects the speed for fast forward and fast rewind in the recorder style controls.")}},
        {QStringLiteral("dellibbtn"),
         {QStringLiteral("Delete Library Button"),
          QStringLiteral("Deletes all clips in the current library.")}},
        {QStringLiteral("namelibbtn"),
         {QStringLiteral("Name Library Button"),
          QStringLiteral("Click to name or re-name the current clip library.\n\n"
                         "To change libraries, click on the library name.")}},
        {QStringLiteral("showlibname"),
         {QStringLiteral("Library Name"), QStringLiteral("Dispays the name of the current library.\n\n"
                                                         "Click to change Libraries.\n\n"
                                                         "Shortcut key = Ctrl+L")}},
        {QStringLiteral("showfolder"),
         {QStringLiteral("Data File Location"),
          QStringLiteral("Dispays the folder in which the current library files are stored.\n\n")}},
        {QStringLiteral("helplabel"),
         {QStringLiteral("Quick Help"),
          QStringLiteral(
              "Shows help for the item the mouse is over.\n\n"
              "Magnifier users - Hold down the Ctrl key to move the mouse here without changing the "
              "display.\n\n"
              "Doubles as easy hit minimize button.")}},
    };
    return table;
}

// Builds four lines: the fixed click line, the table's right-click line for the layout, then the
// two drag lines. Example: allpals in Two Groups gives "CLICK = Float column.", "RIGHT CLICK =
// Switch group.", "DRAG = Move/Delete/Paste all." and "RIGHT DRAG = Copy all".
QString headerText(const HeaderLine &line, bool twoGroups)
{
    return QStringLiteral("CLICK = Float column.\n") +
           QLatin1String(twoGroups ? line.twoGroups : line.normal) +
           QStringLiteral("\nDRAG = Move/Delete/Paste all.\nRIGHT DRAG = Copy all");
}

} // namespace

// Tries slot frames, then column headers, then "mainmenu", then the plain table. The keys in these
// tables are all different, so each key can match only one of them.
std::optional<HelpText> mainWindowHelp(const QString &key, int index, const MainHelpState &state)
{
    if (const auto slot = slotHelp().constFind(key); slot != slotHelp().constEnd()) {
        // With no slotHasClip callback set, every slot counts as empty, so the area text is shown
        // instead of the clip actions.
        const bool clip = state.slotHasClip && state.slotHasClip(slot->column, index);
        if (clip)
            return state.twoGroups ? slot->clipTwoGroups : slot->clip;
        return state.twoGroups ? slot->emptyTwoGroups : slot->empty;
    }
    if (const auto header = headerLines().constFind(key); header != headerLines().constEnd())
        return HelpText{QStringLiteral("Column Header"), headerText(*header, state.twoGroups)};
    // Only here does index pick the entry; for header and plain keys it is ignored.
    if (key == QLatin1String("mainmenu")) {
        const auto button = menuHelp().constFind(index);
        if (button == menuHelp().constEnd())
            return std::nullopt;
        return *button;
    }
    const auto plain = plainHelp().constFind(key);
    if (plain == plainHelp().constEnd())
        return std::nullopt;
    return *plain;
}

// The state source is moved into the routine's lambda and called on each lookup, so the layout and
// slot contents are read fresh every time.
MainHelp::MainHelp(StateSource state, OffSource helpOff)
    : m_helpOff(std::move(helpOff)), m_routine([state = std::move(state)](const QString &key, int index) {
          return mainWindowHelp(key, index, state());
      })
{}

std::optional<HelpText> MainHelp::show(const QString &key, int index)
{
    // Checked before the routine, so while help is off the routine is not called with the key at
    // all.
    if (m_helpOff())
        return std::nullopt;
    return m_routine.show(key, index);
}

// Returns the Quick Help title with an empty text and touches neither the state nor the routine,
// which is why it can be static.
HelpText MainHelp::whileDragging()
{
    return {QStringLiteral("Quick Help"), QString()};
}

} // namespace rovan
