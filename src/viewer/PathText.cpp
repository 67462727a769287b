/*
 * Small helpers for reading paths and command lines out of text. trimSpaces and isDriveLetterPath
 * look only at the text; expandHome, isExecutableFile and programFolderOf also read the home
 * folder or the file system.
 */
#include "PathText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace rovan {

QString trimSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only the space character is dropped, so "  a\n " gives "a\n".
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString expandHome(const QString &text)
{
    if (!text.startsWith(QLatin1String("~/")))
        return text;
    return QDir::homePath() + text.mid(1);
}

bool isDriveLetterPath(const QString &text)
{
    // A text shorter than three characters never matches, so "C:" is not a drive-letter path while
    // "C:\x" is.
    return text.mid(1, 2) == QLatin1String(":\\");
}

bool isLocalPath(const QString &text)
{
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("~/"));
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString programFolderOf(const QString &command)
{
    const QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return {};
    const QString program = expandHome(words.first());
    // Both separators count, and whichever comes last wins: "C:\tools\app.exe" gives "C:\tools",
    // and "/usr/bin/x" gives "/usr/bin".
    const qsizetype separator =
        qMax(program.lastIndexOf(QLatin1Char('/')), program.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0)
        return program;
    if (separator == 0)
        return QStringLiteral("/");
    return program.left(separator);
}

} // namespace rovan
