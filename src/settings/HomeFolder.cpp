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

QString userDataFolder()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

} // namespace rovan
