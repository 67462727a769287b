/*
 * Identifies a clip's data and description files by their device and inode, read with lstat. A
 * path that is missing, a link or anything other than a regular file keeps zeros.
 */
#include "ClipIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace rovan {

namespace {

bool statFile(const QString &path, dev_t &device, ino_t &inode)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

} // namespace

ClipIdentity clipIdentityOf(const QString &dataPath, const QString &descriptionPath)
{
    ClipIdentity identity;
    statFile(dataPath, identity.dataDevice, identity.dataInode);
    statFile(descriptionPath, identity.descriptionDevice, identity.descriptionInode);
    return identity;
}

} // namespace rovan
