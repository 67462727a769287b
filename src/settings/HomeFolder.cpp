#include "HomeFolder.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace rovan {

static bool isUsableFolder(const QString &path)
{
    return QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (isUsableFolder(home))
        return QDir::cleanPath(home);
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        const QString fromDatabase = QFile::decodeName(entry->pw_dir);
        if (isUsableFolder(fromDatabase))
            return QDir::cleanPath(fromDatabase);
    }
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (the base
// directory rules ignore a relative one), otherwise the home folder's default.
static QString xdgFolder(const char *variable, const char *underHome)
{
    const QString fromVariable = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(fromVariable))
        return QDir::cleanPath(fromVariable);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : home + QLatin1String(underHome);
}

QString userDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

QString userConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

} // namespace rovan
