#include "SafeRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system has no no-replace rename. A file gets its new name as
    // a second link before the old one goes, so it always has a name.
    struct stat info {
    };
    if (::lstat(source.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        if (::link(source.constData(), target.constData()) == 0)
            return ::unlink(source.constData()) == 0;
        if (errno != EPERM && errno != EOPNOTSUPP)
            return false;
    }
    // No hard links either: check, then rename (a race here needs another
    // writer in the program's own folder).
    if (::lstat(target.constData(), &info) == 0 || errno != ENOENT)
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
}

} // namespace rovan
