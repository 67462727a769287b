#include "HelpPages.h"

#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>

namespace rovan {

namespace {

// The manual is a few dozen small pages and pictures: anything larger or
// deeper is no part of it.
constexpr qint64 kLargestPage = 16 * 1024 * 1024;
constexpr int kDeepestFolder = 4;

// An entry of that name exists, or is a link (even one to nothing).
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Writes the copy beside its name and renames it into place only while the
// name is free, so a file that appeared meanwhile is not replaced either.
void copyPage(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (!source.isFile() || source.size() > kLargestPage)
        return;
    const QByteArray content = readOutsideFile(from, kLargestPage);
    if (content.size() != source.size())
        return;
    const QString staged = to + QStringLiteral(".new");
    if (taken(staged) || !replaceFileContent(staged, content))
        return;
    if (!renameStoreFile(staged, to))
        removeStoreFile(staged);
}

void copyFolder(const QString &source, const QString &target, int depth)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isDir()))
        return;
    makeFolder(target);
    if (!QFileInfo(target).isDir() || QFileInfo(target).isSymLink())
        return;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (depth < kDeepestFolder)
                copyFolder(entry.filePath(), to, depth + 1);
        } else if (!taken(to)) {
            copyPage(entry.filePath(), to);
        }
    }
}

} // namespace

QString shippedHelpFolder(const QString &executableFolder)
{
    const QDir executable(executableFolder);
    for (const QString &candidate : {executable.filePath(QLatin1String(kHelpFolderName)),
                                     executable.filePath(QStringLiteral("../share/rovan-clipboard/") +
                                                         QLatin1String(kHelpFolderName))}) {
        const QFileInfo info(candidate);
        if (info.isDir() && !info.isSymLink())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

void copyMissingHelpPages(const QString &source, const QString &target)
{
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || target.isEmpty() || !sourceInfo.isDir() || sourceInfo.isSymLink())
        return;
    if (QDir::cleanPath(sourceInfo.absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
        return;
    copyFolder(source, QDir::cleanPath(target), 0);
}

} // namespace rovan
