#include "ContentDetection.h"

#include "viewer/MailAddress.h"

#include "PathText.h"
#include "store/DescriptionFile.h"

#include <QProcess>

namespace rovan {

namespace {

constexpr QLatin1StringView kTelephoneCharacters("1234567890() -,?");

bool isTelephoneNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > kTelephoneMaxCharacters)
        return false;
    for (QChar c : text) {
        if (!kTelephoneCharacters.contains(c))
            return false;
    }
    return true;
}

bool isWebAddress(const QString &lower)
{
    return lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("http://")) ||
           lower.startsWith(QLatin1String("www."));
}

// Only a plain address gets the Email button: a text with quotes, commas,
// escapes or header fields would reach the mail program as more than one.
bool isEmailAddress(const QString &text)
{
    return plainMailAddress(text).has_value();
}

// "C:\..." : the drive letter repeated further on makes a list of paths; a
// program by its extension, with or without arguments after it.
ViewerAction driveLetterPathAction(const QString &text, const QString &lower)
{
    if (text.indexOf(text.left(2), 2) >= 0)
        return ViewerAction::None;
    for (const char *extension : {"exe", "com", "bat"}) {
        if (lower.endsWith(QLatin1String(extension)) ||
            lower.contains(QLatin1Char('.') + QLatin1String(extension) + QLatin1Char(' ')))
            return ViewerAction::Run;
    }
    return ViewerAction::Open;
}

// "/..." or "~/...": several lines are a list of paths (a copied file list
// reads that way); a program when its first word names an executable file.
ViewerAction localPathAction(const QString &text, const ExecutablePredicate &isExecutable)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return ViewerAction::None;
    const QStringList words = QProcess::splitCommand(text);
    if (!words.isEmpty() && isExecutable(expandHome(words.first())))
        return ViewerAction::Run;
    return ViewerAction::Open;
}

bool isPlaceholder(const QString &text)
{
    return text == QLatin1String(kUnableToDisplay) || text == QLatin1String(kNoClipPlaceholder);
}

} // namespace

ExecutablePredicate isExecutableFileDefault()
{
    return [](const QString &path) { return isExecutableFile(path); };
}

ViewerAction detectAction(const QString &text, bool hideStripButtons, const ExecutablePredicate &isExecutable)
{
    const QString lower = text.toLower();
    if (isTelephoneNumber(text))
        return ViewerAction::Dial;
    if (isWebAddress(lower))
        return ViewerAction::GoTo;
    if (isEmailAddress(text))
        return ViewerAction::Email;
    if (isDriveLetterPath(text))
        return driveLetterPathAction(text, lower);
    if (isLocalPath(text))
        return localPathAction(text, isExecutable);
    if (text.isEmpty() || isPlaceholder(text) || hideStripButtons)
        return ViewerAction::None;
    return ViewerAction::Strip;
}

QString wrappable(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text.at(i));
        const bool pairContinues =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairContinues)
            out.append(text.at(++i));
        if (i + 1 < text.size())
            out.append(QLatin1Char(' '));
    }
    return out;
}

} // namespace rovan
