#pragma once

#include "help/HelpRoutine.h"

#include <QList>
#include <QString>

#include <optional>

namespace rovan {

// The windows that explain their controls in a help area of their own.
enum class HelpWindow { Main, Options, MoreOptions, Editor, BulkPaste, Faq };

// Which help key a control sends when the pointer moves over it, by the
// control's object name: the exact name first ("HelpLabel(1)"), then the
// name of the array it belongs to ("ProgNames(2)" as "ProgNames"). Empty for
// a control without help.
QString controlHelpKey(HelpWindow window, const QString &controlName);

// The help texts of the Options and More Options windows, the clip editor
// and the bulk paste window, by key.
std::optional<HelpText> optionsHelp(const QString &key);
std::optional<HelpText> moreOptionsHelp(const QString &key);
std::optional<HelpText> editorHelp(const QString &key);
std::optional<HelpText> bulkPasteHelp(const QString &key);

// The FAQ window: its questions by number, in the order the window lists
// them under "How do I:-" and under "FAQ", and the answers, shown without a
// title, by the question's number written in decimal (or "help" for the help
// area itself).
struct FaqQuestion {
    int number;
    QString question;
};
const QList<FaqQuestion> &howDoIQuestions();
const QList<FaqQuestion> &faqQuestions();
std::optional<HelpText> faqAnswer(const QString &key);

} // namespace rovan
