/*
 * Finds and reads desktop entries so a program can be started for a file. xdgDataFolders builds
 * the search list, and findDesktopEntry tries the id and its dash-to-slash variants under each
 * folder's "applications/". parseDesktopEntry reads Exec and Path from the "[Desktop Entry]" group
 * and splits Exec with splitExec. expandFieldCodes then turns that argument list into one for a
 * given file.
 */
#include "DesktopEntry.h"

#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace rovan {

namespace {

// Empty pieces and relative folders are dropped: "/usr/share::rel:/opt" gives "/usr/share" and
// "/opt".
QStringList absoluteFolders(const QString &list)
{
    QStringList folders;
    for (const QString &folder : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders;
}

// The escapes of a string value: \s \n \t \r and \\.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the value is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        // An unknown escape keeps its backslash: "\q" stays "\q" and reaches splitExec unchanged.
        default: out.append(c).append(next);
        }
    }
    return out;
}

bool isFileCode(QChar code)
{
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') ||
           code == QLatin1Char('U');
}

// Desktop file ids are file names: no folders, nothing hidden.
bool isPlainId(const QString &id)
{
    // A leading dot is refused, so hidden files and the bare ".desktop" never match; control
    // characters are refused as well.
    return id.endsWith(QLatin1String(".desktop")) && !id.startsWith(QLatin1Char('.')) &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
           std::none_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 32; });
}

} // namespace

QStringList xdgDataFolders()
{
    // An unset or relative XDG_DATA_HOME falls back to the home folder's ".local/share".
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QLatin1String("/.local/share");
    QStringList system = absoluteFolders(qEnvironmentVariable("XDG_DATA_DIRS"));
    // Empty when the variable is unset or every entry in it is relative.
    if (system.isEmpty())
        system = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return QStringList{home} + system;
}

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray &content)
{
    bool inEntry = false;
    std::optional<QString> exec;
    QString path;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Once inside the entry group, the next header ends reading, so keys of later groups
            // such as actions are ignored.
            if (inEntry)
                break;
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Comments, lines without "=" and lines outside the group are skipped. A repeated key
        // overwrites the earlier one, and "Exec[de]" never matches because the whole key is
        // compared.
        if (!inEntry || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Path"))
            path = value;
    }
    if (!exec)
        return std::nullopt;
    const std::optional<QStringList> arguments = splitExec(*exec);
    // An Exec made only of blanks splits into no arguments and gives nothing.
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    return DesktopEntry{*arguments, path};
}

std::optional<DesktopEntry> findDesktopEntry(const QString &id, const QStringList &dataFolders)
{
    if (!isPlainId(id))
        return std::nullopt;
    QStringList names{id};
    // "a-b-c.desktop" adds "a/b-c.desktop" and "a-b/c.desktop".
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0;
         dash = id.indexOf(QLatin1Char('-'), dash + 1))
        names.append(id.left(dash) + QLatin1Char('/') + id.mid(dash + 1));
    for (const QString &folder : dataFolders) {
        for (const QString &name : std::as_const(names)) {
            const QString file = folder + QLatin1String("/applications/") + name;
            // The first file that exists decides the result, even when it does not parse; no later
            // folder is tried.
            if (!QFileInfo(file).isFile())
                continue;
            return parseDesktopEntry(readOutsideFile(file, kDesktopEntryReadLimit));
        }
    }
    return std::nullopt;
}

std::optional<QStringList> splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Inside quotes, a backslash before any other character is kept literally.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // Runs of blanks make no empty arguments, but a quoted "" does, since the quote sets
            // inArgument: a "" b gives "a", "" and "b".
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            // Quotes join with the text around them: ab"c d"e is the one argument "abc de".
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current.append(c);
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QStringList expandFieldCodes(const QStringList &exec, const QString &file)
{
    QStringList out;
    // Ensures only the first file code takes the file.
    bool filePlaced = false;
    for (const QString &argument : exec) {
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument.at(i);
            // A lone "%" at the end of an argument is kept.
            if (c != QLatin1Char('%') || i + 1 == argument.size()) {
                expanded.append(c);
                continue;
            }
            const QChar code = argument.at(++i);
            if (code == QLatin1Char('%')) {
                expanded.append(code);
            } else if (isFileCode(code) && !filePlaced && !file.isEmpty()) {
                expanded.append(file);
                filePlaced = true;
            }
        }
        // An argument made only of field codes goes with them; "" stays.
        if (!expanded.isEmpty() || argument.isEmpty())
            out.append(expanded);
    }
    // With no file code, the file goes last: ["prog"] and "/x" give ["prog", "/x"].
    if (!filePlaced && !file.isEmpty())
        out.append(file);
    return out;
}

} // namespace rovan
