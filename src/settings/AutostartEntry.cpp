#include "AutostartEntry.h"

#include "HomeFolder.h"
#include "Startup.h"

#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {

// Entries are a few hundred bytes; a larger file is read only this far.
constexpr qint64 kEntryReadLimit = 64 * 1024;

QString autostartFolderIn(const QString &configFolder)
{
    return configFolder + QLatin1String("/autostart/");
}

// The entry's names: the current one, and the one entries written by
// earlier versions have. The session starts every entry of either name.
const char *const kEntryNames[] = {kDesktopEntryFileName, kOldDesktopEntryFileName};

// The system's autostart entries of a name, most important folder first.
QStringList systemEntryPaths(const char *name)
{
    QStringList folders = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders.removeIf([](const QString &folder) { return !QDir::isAbsolutePath(folder); });
    if (folders.isEmpty())
        folders = {QStringLiteral("/etc/xdg")};
    QStringList paths;
    for (const QString &folder : std::as_const(folders))
        paths.append(autostartFolderIn(folder) + QLatin1String(name));
    return paths;
}

// Whether the entry's content tells the session not to start it: Hidden
// (the autostart rules' way to switch an entry off) or GNOME's own key.
bool skipsStart(const QByteArray &content)
{
    bool inEntry = false;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            if (inEntry)
                break;
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

enum class NameHolder { Nothing, RegularFile, Other };

// What holds a name, the name itself looked at (a link is not followed).
NameHolder holderOf(const QString &path)
{
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return NameHolder::Nothing;
    return S_ISREG(status.st_mode) ? NameHolder::RegularFile : NameHolder::Other;
}

// The first entry of a name in the system's folders: whether the session starts it.
bool systemEntryStarts(const char *name)
{
    for (const QString &path : systemEntryPaths(name)) {
        if (QFileInfo(path).isFile())
            return !skipsStart(readOutsideFile(path, kEntryReadLimit));
    }
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

AutostartEntry::AutostartEntry(QString executable) : m_executable(std::move(executable))
{}

QString AutostartEntry::path() const
{
    return userEntryPath(kDesktopEntryFileName);
}

QString AutostartEntry::userEntryPath(const char *name)
{
    const QString config = userConfigFolder();
    return config.isEmpty() ? QString() : autostartFolderIn(config) + QLatin1String(name);
}

AutostartEntry::State AutostartEntry::state() const
{
    // Per name, the user's entry overrides the system's; the program starts
    // when an entry of either name does.
    bool starts = false;
    for (const char *name : kEntryNames) {
        const QString userEntry = userEntryPath(name);
        switch (userEntry.isEmpty() ? NameHolder::Nothing : holderOf(userEntry)) {
        case NameHolder::Other: return State::Unmanaged;
        case NameHolder::RegularFile:
            starts = starts || !skipsStart(readOutsideFile(userEntry, kEntryReadLimit));
            break;
        case NameHolder::Nothing: starts = starts || systemEntryStarts(name); break;
        }
    }
    return starts ? State::On : State::Off;
}

QString AutostartEntry::unmanagedEntry() const
{
    for (const char *name : kEntryNames) {
        const QString userEntry = userEntryPath(name);
        if (!userEntry.isEmpty() && holderOf(userEntry) == NameHolder::Other)
            return userEntry;
    }
    return {};
}

std::optional<QString> AutostartEntry::execValue(const QString &executable)
{
    const bool hasControl = std::any_of(executable.begin(), executable.end(),
                                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (!QDir::isAbsolutePath(executable) || hasControl)
        return std::nullopt;
    // Quoted whole, with '"', '`', '$' and '\' escaped inside the quotes and
    // '%' doubled (a lone one starts a field code); then, as for every string
    // value, each backslash is escaped once more.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        else if (c == QLatin1Char('%'))
            quoted.append(QLatin1Char('%'));
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

bool AutostartEntry::setEnabled(bool enabled)
{
    m_error.clear();
    if (path().isEmpty()) {
        m_error = QStringLiteral("No configuration folder was found for the start-up entry.");
        return false;
    }
    if (const QString blocked = unmanagedEntry(); !blocked.isEmpty()) {
        m_error = QStringLiteral("%1 is a link or another special file, not an entry of this program; "
                                 "it was left as it is.")
                      .arg(blocked);
        return false;
    }
    // The entry goes under the current name; one under the old name (an
    // earlier version's) is taken away, so the program starts once.
    return settleEntry(kDesktopEntryFileName, enabled) && settleEntry(kOldDesktopEntryFileName, false);
}

bool AutostartEntry::settleEntry(const char *name, bool starts)
{
    const QString userEntry = userEntryPath(name);
    if (starts)
        return writeEntry(userEntry, false);
    // An entry of the system still starts the program unless the user's own hides it.
    return systemEntryStarts(name) ? writeEntry(userEntry, true) : removeEntry(userEntry);
}

bool AutostartEntry::writeEntry(const QString &path, bool hidden)
{
    QByteArray content = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Rovan Clipboard\n"
                         "Comment=Keeps every clip you copy, from the start of the session\n"
                         "Icon=" + QByteArray(kApplicationId) + "\n"
                         "Terminal=false\n";
    if (hidden) {
        // A hidden entry counts as deleted: what it would start does not matter.
        content += "Hidden=true\n";
    } else {
        const std::optional<QString> exec = execValue(m_executable);
        const QFileInfo program(m_executable);
        if (!exec || !program.isFile() || !program.isExecutable()) {
            m_error = QStringLiteral("The program %1 cannot be named in a start-up entry.").arg(m_executable);
            return false;
        }
        content += "Exec=" + exec->toUtf8() + '\n';
    }

    makeFolder(QFileInfo(path).path());
    // Written beside the entry for its owner only, then renamed over it: the
    // rename replaces whatever holds the name itself and never writes through
    // a link that may have appeared there since it was looked at.
    QTemporaryFile file(path + QLatin1String(".XXXXXX"));
    const bool written = file.open() &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (!written) {
        m_error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        m_error = QStringLiteral("%1 could not be written: %2").arg(path, systemError());
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

bool AutostartEntry::removeEntry(const QString &path)
{
    // Only a regular file gets here; a link put in its place since would be
    // removed itself, its target untouched.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    m_error = QStringLiteral("%1 could not be removed: %2").arg(path, systemError());
    return false;
}

} // namespace rovan
