#include "StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace rovan {

void makeFolder(const QString &path)
{
    QDir().mkpath(path);
}

static void makeWritable(const QString &path)
{
    QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

bool openStoreFile(QFile &file)
{
    makeWritable(file.fileName());
    return file.open(QIODevice::ReadWrite);
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool commitSaveFile(QSaveFile &file)
{
    // QSaveFile::commit() alone ignores a failed flush of buffered data and a
    // failed sync: on a full disk it would put a cut or empty file in place.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool replaceFileContent(const QString &path, const QByteArray &content)
{
    makeWritable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file);
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace rovan
