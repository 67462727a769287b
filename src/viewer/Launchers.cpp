#include "Launchers.h"

#include "PathText.h"
#include "platform/ProcessStarter.h"
#include "settings/SettingsRecord.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"
#include "viewer/MailAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace rovan {

namespace {

bool startsWithWebScheme(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// What stands in an address as it is: letters, digits and the marks that
// separate or may appear in its parts.
constexpr QByteArrayView kAddressCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:/?#[]@!$&'()*+,;=-._~";

// The address as the browser is given it: a well-formed http(s) address,
// its spaces, quotes, back quotes, backslashes and control characters
// percent-encoded, as a browser would send them. The helper scripts between
// here and the browser then never see a line break, quote or blank in it.
std::optional<QString> webArgument(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    // The text as the user copied it (QUrl would lower-case the scheme and
    // host): only what may not stand in an address is escaped, and escapes
    // already there are kept.
    const QByteArray bytes = address.toUtf8();
    const auto isHex = [&bytes](qsizetype at) {
        return at < bytes.size() && QByteArrayView("0123456789ABCDEFabcdef").contains(bytes.at(at));
    };
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if ((c == '%' && isHex(i + 1) && isHex(i + 2)) || kAddressCharacters.contains(c))
            out.append(c);
        else
            out.append('%').append(QByteArray(1, c).toHex().toUpper());
    }
    return QString::fromLatin1(out);
}

} // namespace

Launchers::Launchers(ProcessStarter &processes, const QString &programFolder, QStringList dataFolders)
    : m_processes(processes), m_programFolder(programFolder), m_finder(processes, std::move(dataFolders))
{}

QString Launchers::launchFilePath() const
{
    return m_programFolder + QLatin1String(kLaunchFileName);
}

void Launchers::writeLaunchFile(const QString &line)
{
    // A record of the hand-off only: the command is started from its argument
    // vector, so a file that cannot be written stops nothing.
    replaceFileContent(launchFilePath(), StoreText::encode(line));
}

bool Launchers::handToLauncher(const LaunchCommand &command)
{
    writeLaunchFile(command.line);
    return m_processes.startDetached(command.start.program, command.start.arguments,
                                     command.start.workingFolder);
}

bool Launchers::openWithXdgOpen(const QString &recorded, const QString &argument)
{
    const QString xdgOpen = m_processes.findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return false;
    return handToLauncher({xdgOpen + QLatin1Char(' ') + recorded, {xdgOpen, {argument}, QDir::homePath()}});
}

bool Launchers::openWebAddress(const QString &address)
{
    const QString trimmed = trimSpaces(address);
    const QString full = startsWithWebScheme(trimmed) ? trimmed : QLatin1String("http://") + trimmed;
    const std::optional<QString> argument = webArgument(full);
    if (!argument)
        return false;
    return openWithXdgOpen(full, *argument);
}

bool Launchers::openHelpPage(int page)
{
    return openManualPage(QString::number(page) + QLatin1String(".htm"));
}

bool Launchers::openManualPage(const QString &name)
{
    const QString path = m_programFolder + QLatin1String("Help/") + name;
    return openWithXdgOpen(path, path);
}

bool Launchers::startEmail(const QString &address)
{
    // Only a plain address goes to the mail program, in a "mailto:" built
    // here: a clip must not add recipients, headers or an attachment.
    const std::optional<QString> plain = plainMailAddress(address);
    const QString xdgEmail = m_processes.findExecutable(QStringLiteral("xdg-email"));
    if (!plain || xdgEmail.isEmpty())
        return false;
    const QString mail = mailtoFor(*plain);
    return handToLauncher({xdgEmail + QLatin1Char(' ') + mail, {xdgEmail, {mail}, QDir::homePath()}});
}

bool Launchers::runCommandLine(const QString &commandLine)
{
    // Kept in its own case: names of files and programs are case-sensitive here.
    const QString command = trimSpaces(commandLine);
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return false;
    const QString program = expandHome(words.takeFirst());
    if (program.startsWith(QLatin1Char('-')))
        return false;
    // Recorded before the folder is entered, as the launcher would have it.
    writeLaunchFile(command);
    return m_processes.startDetached(program, words, programFolderOf(command));
}

bool Launchers::openPath(const QString &path)
{
    QString target = expandHome(trimSpaces(path));
    if (target.size() > 1 && target.endsWith(QLatin1Char('/')))
        target.chop(1);
    // Absolute, so it can never be read as an option; a relative path would
    // name whatever lies in this program's current folder.
    if (!target.startsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(target);
    if (info.isDir())
        return openWithXdgOpen(target, target);
    if (!info.exists())
        return false;
    const std::optional<ProgramCommand> program = m_finder.programForFile(target);
    if (!program)
        return false;
    return handToLauncher({program->program + QLatin1Char(' ') + target, *program});
}

std::optional<ProgramCommand> Launchers::findProgramForType(const QString &type)
{
    return m_finder.programForType(type);
}

bool Launchers::startFavouriteProgram(const SettingsRecord &settings, int index)
{
    const QString types[kFavouritePrograms] = {settings.progType1, settings.progType2, settings.progType3,
                                               settings.progType4};
    if (index < 1 || index > kFavouritePrograms)
        return false;
    const std::optional<ProgramCommand> program = findProgramForType(types[index - 1]);
    if (!program)
        return false;
    return m_processes.startDetached(program->program, program->arguments, program->workingFolder);
}

} // namespace rovan
