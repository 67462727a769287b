/*
 * Builds, once, the table of rows the Options window shows, and stores choices and favourite
 * program names in a SettingsRecord. Each row ties a settings field to the values its buttons or
 * check box store. makeRows fills the table in display order, and optionRows hands out the single
 * static copy, so row references the window keeps stay valid. chooseOption checks a value against
 * its row before writing it through the row's member pointer. The program-name functions trim
 * names for display and fill blank names when storing.
 */
#include "OptionRows.h"

#include <algorithm>

namespace rovan {

namespace {

using Record = SettingsRecord;

// Builds a check-box row. It is not framed, its one entry stores 1 when checked, and its effect is
// Edges. Its last member marks it as a check box, so the window gathers it into the edge frame
// instead of a button row.
OptionRow check(const char *name, const char *caption, qint16 Record::*field)
{
    return {name, caption, false, field, {{1, caption}}, OptionEffect::Edges, true};
}

QList<OptionRow> makeRows()
{
    // Value 1 means no key, so the function keys start at 2. The loop finds each name by
    // subtracting 2, so key 5 takes kKeys[3], "F5".
    QList<std::pair<qint16, const char *>> functionKeys = {{1, "None"}};
    static const char *const kKeys[] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int key = 2; key <= 12; ++key)
        functionKeys.append({qint16(key), kKeys[key - 2]});
    // Port 0 is Auto-Find, and values 1 to 7 take kPorts[port - 1], so 3 gives "Com 3".
    QList<std::pair<qint16, const char *>> ports = {{0, "Auto-Find"}};
    static const char *const kPorts[] = {"Com 1", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "Com 7"};
    for (int port = 1; port <= 7; ++port)
        ports.append({qint16(port), kPorts[port - 1]});
    // The window lays the rows out in this order. The edge frame goes where the fourth check-box
    // row falls, and the shared line of the paste-method and minimize frames goes where the
    // minimize row falls.
    return {
        {"FilesOption", "File and Folder Clips.........................", false, &Record::fileClips,
         {{1, "Enable"}, {0, "Disable"}}, OptionEffect::None},
        {"StripOption", "Text Stripping Buttons......................", false, &Record::hideStripButtons,
         {{0, "Show"}, {1, "Hide"}}, OptionEffect::None},
        {"HelpOnOff", "Quick Help......................................", false, &Record::quickHelpOff,
         {{0, "On"}, {1, "Off"}}, OptionEffect::QuickHelp},
        {"AutoMinimizeOption", "Minimize after Pasting.......................", false,
         &Record::minimizeAfterPaste, {{0, "No"}, {1, "Yes"}}, OptionEffect::None},
        {"RemindOption", "Remind when Clipboard is full............", false, &Record::noReminder,
         {{0, "Yes"}, {1, "No"}}, OptionEffect::None},
        {"StartMinimizedOption", "Start Minimized................................", false,
         &Record::startMinimized, {{0, "No"}, {1, "Yes"}}, OptionEffect::None},
        {"BoldOption", "Fonts.............................................", false, &Record::boldNames,
         {{0, "Normal"}, {1, "Bold"}}, OptionEffect::BoldNames},
        {"ColorOption", "Colored Columns..........................", false, &Record::colouredColumns,
         {{0, "No"}, {1, "Yes"}}, OptionEffect::ColouredColumns},
        {"PasteOption", "Default Paste Mode.........................", false, &Record::pasteMode,
         {{0, "Direct"}, {1, "Indirect"}}, OptionEffect::PasteMode},
        {"OrderOption", "Clipboard Order - Latest Clip..........", false, &Record::clipboardOrder,
         {{0, "Last"}, {1, "First"}}, OptionEffect::None},
        {"FunctionOption", "Activation - By Function Key ", true, &Record::activationKey, functionKeys,
         OptionEffect::ActivationKey},
        check("TopOption", "Top", &Record::edgeTop),
        check("LeftOption", "Left", &Record::edgeLeft),
        check("RightOption", "Right", &Record::edgeRight),
        check("BottomOption", "Bottom", &Record::edgeBottom),
        {"WinZetOption", " Paste Method", true, &Record::pasteMethod, {{0, "Primary"}, {1, "Secondary"}},
         OptionEffect::None},
        {"TrayOption", "Minimize Option", true, &Record::minimizeToTray,
         {{0, "Minimize to the Task Bar"}, {1, "Minimize to the System Tray"}}, OptionEffect::Tray},
        {"ModemOption", "Modem Port ", true, &Record::modemPort, ports, OptionEffect::None},
    };
}

} // namespace

const QList<OptionRow> &optionRows()
{
    // A function-local static is built on the first call only and lives until the program exits.
    // That lets the window's click handlers keep references to its rows.
    static const QList<OptionRow> rows = makeRows();
    return rows;
}

bool chooseOption(SettingsRecord &record, const OptionRow &row, qint16 value)
{
    // A check box accepts only 0 or 1, and any other row accepts only a value one of its buttons
    // stores. For the modem row, 7 passes and 8 is refused, which leaves the field as it was.
    const bool known = row.checkBox ? (value == 0 || value == 1)
                                    : std::any_of(row.buttons.begin(), row.buttons.end(),
                                                  [value](const auto &button) { return button.first == value; });
    if (known)
        record.*row.field = value;
    return known;
}

std::array<QString, 4> programNames(const SettingsRecord &record)
{
    return {record.progName1.trimmed(), record.progName2.trimmed(), record.progName3.trimmed(),
            record.progName4.trimmed()};
}

void storeFavouritePrograms(SettingsRecord &record, std::array<QString, 4> names, const std::array<QString, 4> &types)
{
    // names is a copy, so blanks are replaced without touching the caller's array. A name made
    // only of spaces is not empty and is kept as it is.
    for (QString &name : names) {
        if (name.isEmpty())
            name = QLatin1String(kUnallocatedProgram);
    }
    record.progName1 = names[0];
    record.progName2 = names[1];
    record.progName3 = names[2];
    record.progName4 = names[3];
    // Types are stored as given, with no trimming and no default.
    record.progType1 = types[0];
    record.progType2 = types[1];
    record.progType3 = types[2];
    record.progType4 = types[3];
}

} // namespace rovan
