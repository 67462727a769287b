#include "BulkHelp.h"

#include <QHash>

namespace rovan {

namespace {

struct HelpText {
    const char *title;
    const char *text;
};

const HelpText kQuickHelp{"Quick Help", "Shows help for the item that the mouse is over.\n\n"
                                        "Magnifier users - Hold down the Ctrl key to move the mouse here "
                                        "without changing the display."};
const HelpText kExamples{
    "Clip Spacing Keys - Examples",
    "Use ENTER ENTER - To start a new paragraph with each clip in a word processor.\n"
    "Use TAB - To paste each clip into the next field in a data base.\n"
    "Use DOWN Arrow - To paste each clip into the next line of a table or spread sheet.\n"};

const QHash<QString, HelpText> &helpTexts()
{
    static const QHash<QString, HelpText> kTexts{
        {"strip",
         {"Text Stripping Option", "Check to paste only the plain text from the clips, discarding any font "
                                   "size, color or graphic content."}},
        {"picture1", kQuickHelp},
        {"helplabel", kQuickHelp},
        {"cancelbtn",
         {"Cancel Button", "Exits without pasting but retains the current spacing keys for next time.\n"}},
        {"pastebtn", {"Paste Button", "Pastes all clips, spacing them with the keys shown above.\n"}},
        {"recordbtn",
         {"Record Button", "Click to clear the current spacing keys then type the keys you want\n\n"
                           "To record keys like Enter, Tab or the arrows, hit the key. Do not type the "
                           "name of the key."}},
        {"label1", kExamples},
        {"display", kExamples},
    };
    return kTexts;
}

} // namespace

bool BulkHelp::show(const QString &key)
{
    if (key == m_lastKey)
        return false;
    m_lastKey = key;
    const auto found = helpTexts().constFind(key);
    if (found == helpTexts().constEnd())
        return false;
    m_title = QLatin1String(found->title);
    m_text = QLatin1String(found->text);
    return true;
}

} // namespace rovan
