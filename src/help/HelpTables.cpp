/*
 * Holds every window's quick-help tables and the FAQ question lists. A window first turns a
 * control's object name into a help key with controlHelpKey, using that window's control table. It
 * then turns the key into a title and text with the window's own lookup: optionsHelp,
 * moreOptionsHelp, editorHelp, bulkPasteHelp or faqAnswer. Each table is a function-local static
 * QHash, built on the first call from an initializer list of C-string rows and reused afterwards.
 * Many controls share one key, so a frame, its option and its label give the same help, and a key
 * with no row gives none.
 */
#include "HelpTables.h"

#include <QHash>

namespace rovan {

namespace {

// Help texts are written with "\n" for a line break and "\n\n" between
// paragraphs.
struct HelpRow {
    const char *key;
    const char *title;
    const char *text;
};

using HelpMap = QHash<QString, HelpText>;

// Builds a lookup table from rows: keys go through QLatin1String, titles and texts through
// fromUtf8. QHash::insert replaces an earlier value, so with a repeated key the last row wins.
HelpMap helpMap(std::initializer_list<HelpRow> rows)
{
    HelpMap map;
    for (const HelpRow &row : rows)
        map.insert(QLatin1String(row.key), {QString::fromUtf8(row.title), QString::fromUtf8(row.text)});
    return map;
}

// Returns a copy of the row's HelpText, or nothing for an unknown key. No table has an empty key,
// so the empty string controlHelpKey gives for an unknown control always finds nothing.
std::optional<HelpText> find(const HelpMap &map, const QString &key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd())
        return std::nullopt;
    return *found;
}

// Pairs a control's object name with its help key; one key may sit under many names.
struct ControlKey {
    const char *control;
    const char *key;
};

using ControlMap = QHash<QString, QString>;

// Builds a name-to-key table the same way as helpMap; a repeated control name keeps its last key.
ControlMap controlMap(std::initializer_list<ControlKey> pairs)
{
    ControlMap map;
    for (const ControlKey &pair : pairs)
        map.insert(QLatin1String(pair.control), QLatin1String(pair.key));
    return map;
}

// Shared by the help-area rows of the Options, More Options, editor and FAQ tables, while the
// bulk-paste table carries its own wording.
constexpr const char *kMagnifierHelp =
    "Shows help for the item the mouse is over.\n\n"
    "Magnifier users - Hold down the Ctrl key to move the mouse here without changing the display.";

// Each control table is a function-local static: it is built once on first use, initialised only
// once even if two threads call it first together, and then handed out by reference for the rest
// of the run.
const ControlMap &mainControls()
{
    // HelpLabel(1) is listed whole, because controlHelpKey tries the exact name first. Only that
    // index of HelpLabel has help here: HelpLabel(2) would be cut back to HelpLabel, which this
    // table lacks, and so gets no key.
    static const ControlMap map = controlMap({
        {"RedFrown", "rf"},
        {"Frown", "frown"},
        {"PorFOption", "porfoption"},
        {"CaptureBtn", "capturebtn"},
        // The pasting-key letters say the same beside every column.
        {"PastingKey", "clipmask"},
        {"StripButton", "stripbutton"},
        {"DialButton", "dialbutton"},
        {"RunButton", "runbutton"},
        {"OpenButton", "openbutton"},
        {"WebButton", "webbutton"},
        {"EmailButton", "emailbutton"},
        {"Picture2", "picture2"},
        {"EmptyBtn", "emptybtn"},
        {"NameGroupBtn", "namegroupbtn"},
        {"ShowGroupName", "showgroupname"},
        {"ControlColumnOption", "controlcolumnoption"},
        {"Video", "video"},
        {"SpeedOption", "speedoption"},
        {"DelLibBtn", "dellibbtn"},
        {"NameLibBtn", "namelibbtn"},
        {"ShowLibName", "showlibname"},
        {"ShowFolder", "showfolder"},
        {"ClipFrame", "clipframe"},
        {"P4Frame", "p4frame"},
        {"PalFrame", "palframe"},
        {"LibFrame", "libframe"},
        {"HelpLabel(1)", "helplabel"},
        {"AllClips", "allclips"},
        {"AllLibs", "alllibs"},
        {"Allpals", "allpals"},
        {"AllP4s", "allp4s"},
        {"MainMenu", "mainmenu"},
    });
    return map;
}

const ControlMap &optionsControls()
{
    // Frames, their option controls and their labels map to one key. StorageFrame, DataFolder and
    // the three folder buttons all give "datafolder", so as the pointer moves among them with the
    // same index, HelpRoutine reports nothing new. Each key here has a row in optionsHelp.
    static const ControlMap map = controlMap({
        {"ModemOption", "modem"},
        {"PasteOption", "pasteoptionframe"},
        {"PasteOptionLabel", "pasteoptionframe"},
        {"OrderOption", "order"},
        {"OrderOptionLabel", "order"},
        {"ColorOption", "colorframe"},
        {"ColorOptionLabel", "colorframe"},
        {"TrayOption", "trayframe"},
        {"FilesOption", "filesframe"},
        {"FilesOptionLabel", "filesframe"},
        {"StripOption", "stripframe"},
        {"StripOptionLabel", "stripframe"},
        {"FunctionOption", "functionframe"},
        {"WinZetOption", "frame4"},
        {"StorageFrame", "datafolder"},
        {"DataFolder", "datafolder"},
        {"SelectFolderBtn", "datafolder"},
        {"DefaultFolderBtn", "datafolder"},
        {"ApplyFolderBtn", "datafolder"},
        {"EdgeFrame", "topoption"},
        {"TopOption", "topoption"},
        {"LeftOption", "topoption"},
        {"RightOption", "topoption"},
        {"BottomOption", "topoption"},
        {"ProgramsFrame", "frame1"},
        {"ProgNames", "frame1"},
        {"ProgExts", "frame1"},
        {"NameLabel", "frame1"},
        {"TypeLabel", "frame1"},
        {"StartMinimizedOption", "startminimizedoption"},
        {"StartMinimizedOptionLabel", "startminimizedoption"},
        {"RemindOption", "frame8"},
        {"RemindOptionLabel", "frame8"},
        {"AutoMinimizeOption", "frame5"},
        {"AutoMinimizeOptionLabel", "frame5"},
        {"HelpOnOff", "frame11"},
        {"HelpOnOffLabel", "frame11"},
        {"HelpFrame", "helpframe"},
        {"HelpLabel", "helpframe"},
        {"BoldOption", "frame7"},
        {"BoldOptionLabel", "frame7"},
        {"AutostartOption", "autostart"},
        {"MoreOptionsBtn", "moreoptions"},
    });
    return map;
}

const ControlMap &moreOptionsControls()
{
    // Follows the same pattern: a setting's option, label and list share one key, and each key
    // here has a row in moreOptionsHelp.
    static const ControlMap map = controlMap({
        {"KeepSelectedOption", "keepselected"},
        {"ExcludedLabel", "excluded"},
        {"ExcludedList", "excluded"},
        {"TerminalOption", "terminals"},
        {"TerminalsLabel", "terminals"},
        {"TerminalList", "terminals"},
        {"ForgetOption", "forget"},
        {"ForgetDays", "forget"},
        {"ForgetDaysLabel", "forget"},
        {"ClearClipboardBtn", "clearclipboard"},
        {"CloseBtn", "close"},
        {"HelpFrame", "helpframe"},
        {"HelpLabel", "helpframe"},
    });
    return map;
}

const ControlMap &editorControls()
{
    // Image1 and Picture1 both give "pic", and the help frame and its label both give "help". Each
    // key here has a row in editorHelp.
    static const ControlMap map = controlMap({
        {"HelpFrame", "help"},
        {"HelpLabel", "help"},
        {"Text1", "text"},
        {"ColorOption", "color"},
        {"ColorLabel", "color"},
        {"ClipName", "name"},
        {"NameLabel", "name"},
        {"Image1", "pic"},
        {"Picture1", "pic"},
    });
    return map;
}

const ControlMap &bulkPasteControls()
{
    // Each key is the control's name in lower case, except StripOption, which gives "strip"; each
    // key here has a row in bulkPasteHelp.
    static const ControlMap map = controlMap({
        {"StripOption", "strip"},
        {"Picture1", "picture1"},
        {"HelpLabel", "helplabel"},
        {"CancelBtn", "cancelbtn"},
        {"PasteBtn", "pastebtn"},
        {"RecordBtn", "recordbtn"},
        {"Label1", "label1"},
        {"Display", "display"},
    });
    return map;
}

const ControlMap &faqControls()
{
    // Only the help area is listed. The question labels, named Label1(n), are cut back to Label1,
    // which is absent here, so controlHelpKey gives them no key.
    static const ControlMap map = controlMap({{"HelpFrame", "help"}, {"HelpLabel", "help"}});
    return map;
}

// Faq breaks out of the switch and shares the fallback with any value outside the enumerators, so
// every path returns a table, the FAQ one included.
const ControlMap &controls(HelpWindow window)
{
    switch (window) {
    case HelpWindow::Main: return mainControls();
    case HelpWindow::Options: return optionsControls();
    case HelpWindow::MoreOptions: return moreOptionsControls();
    case HelpWindow::Editor: return editorControls();
    case HelpWindow::BulkPaste: return bulkPasteControls();
    case HelpWindow::Faq: break;
    }
    return faqControls();
}

} // namespace

// Tries the whole name first and then, for a control in an array, the name without its index; an
// empty string means the control has no help.
QString controlHelpKey(HelpWindow window, const QString &controlName)
{
    const ControlMap &map = controls(window);
    if (const auto exact = map.constFind(controlName); exact != map.constEnd())
        return *exact;
    // Array controls are named "Base(index)". For "PastingKey(3)", indexOf('(') is 10 and the name
    // ends with ')', so left(10) = "PastingKey" is looked up and gives "clipmask" in the main
    // table for every index.
    const qsizetype bracket = controlName.indexOf(QLatin1Char('('));
    // bracket > 0 passes over a name with no '(' (-1) and one starting with '(' (0). value() gives
    // an empty string for a base the table does not list.
    if (bracket > 0 && controlName.endsWith(QLatin1Char(')')))
        return map.value(controlName.left(bracket));
    return {};
}

// Keys are the values that optionsControls gives; any other key returns nothing.
std::optional<HelpText> optionsHelp(const QString &key)
{
    static const HelpMap map = helpMap({
        {"modem", "Telephone Modem Com Port",
         "If you have one telephone line connected to your PC, leave auto-find selected.\n\n"
         "If you have more than one line, auto-find will dial out on the modem connected to the lowest "
         "com port number. \n\n"
         "If that is not the modem you want to dial out on, select the com port for the modem you want to "
         "use."},
        {"pasteoptionframe", "Paste Mode Option",
         "You can paste either directly (The clip is pasted directly to the application you were last "
         "working on) or indirectly (The clip is simply put back in the clipboard ready for you to use).\n\n"
         "The option you choose as default is the option you will get when you click on a clip or type the "
         "paste key for the clip. \n\n"
         "You can use the non default option by holding down the Alt key when you click on a clip or type "
         "the paste key.\n\n"
         "EXAMPLE:-\n"
         "DIRECT, Click pastes - Alt+Click just loads clipboard.\n"
         "INDIRECT, Click just loads clipboard - Alt+Click pastes."},
        {"order", "Clipboard Order",
         "Choose whether you want the latest clip to appear at the end of the clipboard or at the "
         "beginning. "},
        {"colorframe", "Main Window Color Option", "Choose plain or colored display. "},
        {"trayframe", "Minimize Option",
         "If you select \"Minimize to the System Tray\" the close button on the main window sends the "
         "program to the system tray. It no longer closes it. \n\n"
         "To close the program with this option selected, close the main window then right click on the "
         "icon in the system tray."},
        {"filesframe", "File and Folder Clips Option",
         "Enables or disables pasting of file and folder clips taken from the file manager.\n\n"
         "CAUTION - When enabled, it is possible to accidentally paste large numbers of files onto your "
         "desktop. Please read the helpfile before enabling file and folder clips."},
        {"stripframe", "Text Stripping Buttons",
         "If you do not need the text stripping option buttons, you can turn them off here.\n\n"
         "Hiding the text stripping buttons makes the GoTo, Email, Run and Open buttons easier to spot as "
         "you move the mouse."},
        {"functionframe", "Function Key Activation",
         "You can activate your clipboard by function key.\n\n"
         "Choose a key that you do not regularly use in other programs."},
        {"frame4", "Paste Method Option",
         "With Primary selected, the clipboard instructs your applications to paste its clips by simulating "
         "the keys Ctrl+V.The vast majority of programs work with this setting.\n\n"
         "If you use a program that does not paste with the keys Ctrl+V, you can select the secondary mode. "
         "The program will then simulate Shift+Ins to paste its clips."},
        {"datafolder", "Clip Data Storage",
         "By default, your clips are stored in the folder \"data\" under the main folder.\n\n"
         "If you wish to store them elsewhere, click the select folder button, choose a folder and click "
         "the Apply button."},
        {"topoption", "Screen Edge Button",
         "When you want to paste a clip from the program, you can bring it to the foreground by clicking "
         "its icon in the task bar or by using the keys Alt+Tab.\n\n"
         "For a faster method, select one or more of these buttons and an activation button will appear "
         "under the mouse whenever you touch the selected screen edge(s).\n"},
        {"frame1", "Favourite programs",
         "Customize the four program launch buttons.\n\n"
         "The names you enter in the program names fields are the names which will appear on the buttons.\n"
         "The actual program which the button will start will be the program that your desktop associates "
         "with the file type you enter next to it.\n\n"
         "For example - If you have LibreOffice Writer and you enter the file type \"odt\" the button will "
         "launch LibreOffice Writer irrelevant of what you have entered for the program name."},
        {"startminimizedoption", "Start Minimized",
         "Choose whether you want the program to startup on screen or in the system tray.\n\n"},
        {"frame8", "Reminder",
         "Once the clipboard is full (30 clips), The next clip will cause all clipboard clips to scroll "
         "with the new clip being added at the end and the first clip being discarded.\n\n"
         "Choose whether or not you want to be reminded when the clipboard is full."},
        {"frame5", "Auto-Minimize",
         "Whenever you paste a clip, your working program is automatically made the foreground window (The "
         "clipboard goes behind it)\n\n"
         "If you prefer to have the program minimize after pasting, select \"Yes\" here."},
        {"frame11", "Quick help",
         "When quick help is turned off, the help area on the main window becomes an easy hit minimize "
         "button."},
        {"helpframe", "Quick Help", kMagnifierHelp},
        {"frame7", "Fonts", "Choose normal or bold font for the clip names and clip display panel."},
        {"autostart", "Start with the Desktop",
         "Tick to start the program each time you log in to your desktop.\n\n"
         "The desktop then finds it in its list of programs to start (the autostart folder of your "
         "settings)."},
        {"moreoptions", "More Options",
         "Opens a window with more settings: keeping selected text, applications whose copies are never "
         "kept, pasting into terminals, forgetting old clips and clearing the clipboard column."},
    });
    return find(map, key);
}

// Keys are the values that moreOptionsControls gives; any other key returns nothing.
std::optional<HelpText> moreOptionsHelp(const QString &key)
{
    static const HelpMap map = helpMap({
        {"keepselected", "Keep Selected Text",
         "Tick to keep text you select with the mouse as clips too, not only what you copy.\n\n"
         "A selection becomes a clip once it has stayed the same for half a second with no mouse button "
         "held, so dragging across a line gives one clip, not many."},
        {"excluded", "Applications Never Kept",
         "Copies made in these applications never become clips. Password managers are listed at first.\n\n"
         "Write one name per line: the application's window class, or its app id on Wayland. Upper and "
         "lower case do not matter. The list is saved when the window closes."},
        {"terminals", "Pasting into Terminals",
         "Terminals do not paste with Ctrl+V. When this is ticked, a clip pasted into one of the terminals "
         "listed below is pasted with Shift+Insert, whatever the paste method in Options.\n\n"
         "Write one name per line: the terminal's window class, or its app id on Wayland."},
        {"forget", "Forget Old Clips",
         "Tick to remove clips older than the number of days given from the clipboard column. The program "
         "looks at start and once a day.\n\n"
         "Palettes and libraries are never touched: clips you keep there stay as long as you like."},
        {"clearclipboard", "Clear Clipboard Column",
         "Removes every clip from the clipboard column, after asking you.\n\n"
         "Palettes and libraries keep their clips."},
        {"close", "Close", "Closes this window. Every choice is already saved."},
        {"helpframe", "Quick Help", kMagnifierHelp},
    });
    return find(map, key);
}

// Keys are the values that editorControls gives. The "pic" row is shown for a picture clip, whose
// content this editor leaves alone.
std::optional<HelpText> editorHelp(const QString &key)
{
    static const HelpMap map = helpMap({
        {"color", "Clip Name Color", "Select color to highlight the clip name."},
        {"name", "Clip Name",
         "Edit the clip name here.\n\n"
         "The clip name is what is shown in the main window. Editing the clip name does not alter the clip "
         "itself."},
        {"text", "Text Clip",
         "Edit or create a text clip here.\n\n"
         "NOTE: This is a plain text editor. If you edit a clip from your word processor, you will lose any "
         "font size, formatting or embedded graphics."},
        {"pic", "Graphic Clip", "Cannot be edited here..\n\nUse clip name and color options.\n\n"},
        {"help", "Quick Help", kMagnifierHelp},
    });
    return find(map, key);
}

std::optional<HelpText> bulkPasteHelp(const QString &key)
{
    // Each of these texts serves two rows: label1 and display share the examples, while picture1
    // and helplabel share the quick help. They are different keys, so moving from one to its
    // partner shows the same text again.
    constexpr const char *examples =
        "Use ENTER ENTER - To start a new paragraph with each clip in a word processor.\n"
        "Use TAB - To paste each clip into the next field in a data base.\n"
        "Use DOWN Arrow - To paste each clip into the next line of a table or spread sheet.\n";
    constexpr const char *quickHelp =
        "Shows help for the item that the mouse is over.\n\n"
        "Magnifier users - Hold down the Ctrl key to move the mouse here without changing the display.";
    // The table copies the texts into QStrings when it is built once, on the first call.
    static const HelpMap map = helpMap({
        {"strip", "Text Stripping Option",
         "Check to paste only the plain text from the clips, discarding any font size, color or graphic "
         "content."},
        {"picture1", "Quick Help", quickHelp},
        {"helplabel", "Quick Help", quickHelp},
        {"cancelbtn", "Cancel Button",
         "Exits without pasting but retains the current spacing keys for next time.\n"},
        {"pastebtn", "Paste Button", "Pastes all clips, spacing them with the keys shown above.\n"},
        {"recordbtn", "Record Button",
         "Click to clear the current spacing keys then type the keys you want\n\n"
         "To record keys like Enter, Tab or the arrows, hit the key. Do not type the name of the key."},
        {"label1", "Clip Spacing Keys - Examples", examples},
        {"display", "Clip Spacing Keys - Examples", examples},
    });
    return find(map, key);
}

// A question's place in the list sets where it is shown, and its number is its answer's key.
// Across this list and faqQuestions, the numbers 0 to 10 appear once each, matching faqAnswer's
// keys "0" to "10".
const QList<FaqQuestion> &howDoIQuestions()
{
    static const QList<FaqQuestion> questions{
        {0, QStringLiteral("Get back to the main window after floating a column?")},
        {1, QStringLiteral("Change Libraries?")},
        {3, QStringLiteral("Save clips from the clipboard?")},
        {4, QStringLiteral("Re-arrage my clips?")},
        {2, QStringLiteral("Copy or move clips from one library to another?")},
        {5, QStringLiteral("Paste using the keyboard?")},
        {10, QStringLiteral("Dial via a calling card?")},
    };
    return questions;
}

// Numbers continue from howDoIQuestions and are again listed out of order; 9 is shown before 8.
const QList<FaqQuestion> &faqQuestions()
{
    static const QList<FaqQuestion> questions{
        {6, QStringLiteral("List keyboard shortcuts.")},
        {7, QStringLiteral("Why did a clip I clicked on not paste?")},
        {9, QStringLiteral("Explain palette 4")},
        {8, QStringLiteral("Can I copy libraries from one PC to another?")},
    };
    return questions;
}

// Keys are decimal strings, as QString::number gives from a question's number: "7" answers
// question 7. Titles are empty, so the title line stays blank, and the "help" row serves the help
// area, which faqControls maps to that key.
std::optional<HelpText> faqAnswer(const QString &key)
{
    static const HelpMap map = helpMap({
        {"0", "", "Click on the column header.\n"},
        {"1", "",
         "Click on the library name located to the left of the name library button in the lower right "
         "panel.\n\n"},
        {"2", "",
         "Move the mouse over the viewer area and click the button labeled Two Groups.\n\n"
         "A second group appears in the centre column replacing the palette.\n\n"
         "The Right Column and Centre Column buttons become active. This allows you to put one group in the "
         "right column and another in the centre.\n\n"
         "You can now drag clips between the two groups."},
        {"3", "",
         "To save a single clip, drag it to the slot on the palette or group that you want to save it in.\n\n"
         "If you drag with the left mouse button, the clip is moved and if you drag with the right mouse "
         "button, the clip is copied.\n\n"
         "To save all the clips, drag the clipboard column header to the column you want to save them in.\n\n"
         "."},
        {"4", "",
         "With the sole exception that clips cannot be moved onto the clipboard, you can drag them to any "
         "slot in any column. (Drag with the left mouse button to move. Drag with the right mouse button to "
         "copy.)\n\n"
         "To move all the clips in a column, use the same principle but drag the column header.\n\n"
         "If you drag a column header to an empty column, the clips are copied to the same locations in the "
         "new column.\n\n"
         "If you drag a column header to a column which already contains clips, the new clips fill the "
         "unocupied slots. If there are not enough empty slots for all the clips in the source column, the "
         "copying or moving process stops when the destination column is full."},
        {"5", "",
         "To paste clips using the keyboard, you must first choose a function key to activate the "
         "clipboard. You select the function key in the options window. Move the mouse over the viewer "
         "area and click the button labeled Options\n\n"
         "Now, when you want to paste a clip, type your function key and the clipboard will appear over "
         "your work.\n\n"
         "One of the columns has a letter or number to the left of the clip name. Type the letter to paste "
         "the clip\n\n"
         "If the clip you want is not in the column with the letters, move the letters with the left and "
         "right arrows.\n\n"},
        {"6", "",
         "A to Z and 1 to 4 - pastes the clip to the right of the letter.\n\n"
         "Left and right arrows move the pasting letters between columns.\n\n"
         "Up and down arrows change the group in the right column.\n\n"
         "Shift changes palette.\n\n"
         "Space activates search\n\n"
         "Esc closes any secondary window if open, otherwise minimizes clipboard.\n\n"
         "Ctrl+L = choose library.    Ctrl+G = Choose group.\n\n"
         "When either the Choose Group or Choose Library windows are open, you can choose by typing the "
         "number of the group or library you want followed by the Enter key."},
        {"7", "",
         "1. You have indirect paste mode selected - cancel it by clicking the blue face in the left column "
         "header.\n\n"
         "2. The program you are pasting to does not accept Ctrl+V as the paste command. It may accept "
         "Shift+Ins - change to secondary paste mode in options.\n\n"
         "If your program does not accept either Ctrl+V or Shift+Ins to paste, you can still paste the "
         "clip using the Edit/Paste menu in your program as the clip you clicked on is now on the "
         "clipboard..\n\n"},
        {"8", "",
         "Yes\n\n"
         "To copy all your clips, copy the entire data folder from the source machine and put it in the "
         "same place on the destination machine (the Options window shows where it is).\n\n"
         "To copy a single library, note its folder - this is shown in the bottom right of the main window. "
         "Copy the folder from the source machine and paste it under the data folder on the destination "
         "machine.\n\n"
         "If you copy a single library, its name will not be known on the destination machine. On the "
         "select libray window, the new library will be in the slot which is numbered one more than the "
         "libno - ie if you copied the folder Lib5, it will be in the slot numbered 6. Click on 6 then name "
         "the library."},
        {"9", "",
         "Palette 4 is normally behind the clipboard column. Switch between the clipboard and palette 4 by "
         "right clicking on the column header\n\n"
         "Clips can be copied or moved to palette 4 from other palettes or groups.\n\n"
         "When palette 4 is displayed, the clipboard is still capturing clips behind it.\n\n"
         "If your current task only involves pasting, displaying palette 4 means that you have three "
         "columns of pre-saved clips to paste from."},
        {"10", "",
         "Right click on an empty slot and create a clip with your calling card access number and code "
         "separated by a ? mark.\n\n"
         "Example: 800555 ? 123456\n\n"
         "Create other clips with the numbers you want to call.\n\n"
         "To dial via the calling card, move the mouse over the number to call. When the Dial button "
         "appears, drag it to the calling card clip.\n\n"
         "Your access number is called.\n"
         "When prompted for your code, click Continue Dialling.\n"
         "When prompted for the phone number, click Continue Dialling.\n\n"
         "Calling card numbers must be in a group or a palette. They are not recognised in the clipboard "
         "column."},
        {"help", "", kMagnifierHelp},
    });
    return find(map, key);
}

} // namespace rovan
