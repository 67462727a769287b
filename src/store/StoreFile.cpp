#include "StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

bool replaceFileContent(const QString &path, const QByteArray &content)
{
    makeWritable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace rovan
