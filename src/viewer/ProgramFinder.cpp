/*
 * Finds the program that opens a file type or a file. The type goes through Qt's MIME database to
 * a MIME type, xdg-mime names the default desktop entry, and that entry, found in the data
 * folders, turns into a program path, arguments and working folder. Any step that finds nothing
 * gives no program.
 */
#include "ProgramFinder.h"

#include "platform/ProcessStarter.h"
#include "store/StoreText.h"

#include <QDir>
#include <QMimeDatabase>

namespace rovan {

ProgramFinder::ProgramFinder(ProcessStarter &processes, QStringList dataFolders)
    : m_processes(processes), m_dataFolders(std::move(dataFolders))
{}

std::optional<ProgramCommand> ProgramFinder::programForType(const QString &type)
{
    const QString trimmed = StoreText::trimTrailingSpaces(type);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QLatin1String("~.") + trimmed, QMimeDatabase::MatchExtension);
    // The default type means nothing matched, so there is no program rather than one for arbitrary
    // bytes.
    if (!mime.isValid() || mime.isDefault())
        return std::nullopt;
    return programForMimeType(mime.name(), QString());
}

std::optional<ProgramCommand> ProgramFinder::programForFile(const QString &path)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    if (!mime.isValid() || mime.isDefault())
        return std::nullopt;
    return programForMimeType(mime.name(), path);
}

std::optional<ProgramCommand> ProgramFinder::programForMimeType(const QString &mimeType, const QString &file)
{
    const QString xdgMime = m_processes.findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> answer =
        m_processes.runAndRead(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType},
                               kXdgMimeTimeoutMs, kXdgMimeOutputLimit);
    if (!answer)
        return std::nullopt;
    // One id on the first line; some versions list several, separated by ";".
    const QString id =
        QString::fromUtf8(answer->split('\n').constFirst()).section(QLatin1Char(';'), 0, 0).trimmed();
    const std::optional<DesktopEntry> entry = findDesktopEntry(id, m_dataFolders);
    if (!entry)
        return std::nullopt;
    QStringList arguments = expandFieldCodes(entry->exec, file);
    if (arguments.isEmpty())
        return std::nullopt;
    QString program = arguments.takeFirst();
    // A bare program name from the Exec line is looked up on the search path; if it is not found,
    // the empty result ends the search.
    if (!QDir::isAbsolutePath(program))
        program = m_processes.findExecutable(program);
    if (program.isEmpty())
        return std::nullopt;
    const QString folder = entry->workingFolder.isEmpty() ? QDir::homePath() : entry->workingFolder;
    return ProgramCommand{program, arguments, folder};
}

} // namespace rovan
