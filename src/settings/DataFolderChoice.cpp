#include "DataFolderChoice.h"

#include "settings/SettingsRecord.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"
#include "store/StoreText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sys/statvfs.h>

namespace rovan {

QString proposedDataFolder(const QString &pickedFolder)
{
    QString folder = QDir::cleanPath(pickedFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Clip_Data");
}

// The store never writes through a link below the data folder: a data
// folder whose clips folder or a library folder is a link could not be used.
static bool holdsLinkedStoreFolder(const QString &folder)
{
    static const QRegularExpression libraryFolder(QStringLiteral(R"(^Lib\d+$)"));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() &&
            (entry.fileName() == QLatin1String("Clips") || libraryFolder.match(entry.fileName()).hasMatch()))
            return true;
    }
    return false;
}

static bool hasRoom(const QString &folder)
{
    struct statvfs space {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &space) != 0)
        return false;
    return space.f_bavail >= kLeastDataFolderBlocks && space.f_blocks >= kLeastDataFolderBlocks;
}

// A file can be made and removed in the folder (not a read-only medium).
static bool takesFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.rovan-probe-XXXXXX"));
    return probe.open() && probe.remove();
}

DataFolderCheck checkDataFolder(const QString &text, const QString &programFolder)
{
    const bool isDefault = text == QLatin1String(kDefaultFolderText);
    QString folder = isDefault ? dataFolderFor(programFolder, text) : text.trimmed();
    // Only an absolute path names a folder: a relative one would depend on
    // the folder the program was started from.
    if (!folder.startsWith(QLatin1Char('/')))
        return {QLatin1String(kFolderMissingMessage), {}};
    folder = QDir::cleanPath(folder);
    // The settings field holds the path whole or not at all: a path longer
    // than the field, or ending in a space (read back as padding), would
    // name another folder at the next start.
    if (!isDefault && (folder.endsWith(QLatin1Char(' ')) ||
                       StoreText::fittingPrefix(folder, kDataFolderWidth) != folder))
        return {QLatin1String(kFolderMissingMessage), {}};
    const QString parent = QFileInfo(folder).path();
    if (folder == QLatin1String("/") || !QFileInfo(parent).isDir())
        return {QLatin1String(kFolderMissingMessage), {}};
    if (!hasRoom(parent))
        return {QLatin1String(kNoDiskSpaceMessage), {}};
    if (!takesFiles(parent))
        return {QLatin1String(kUnsuitableMediaMessage), {}};
    makeFolder(folder);
    makeFolder(folder + QStringLiteral("/Clips"));
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder + QStringLiteral("/Clips")).isDir() ||
        holdsLinkedStoreFolder(folder))
        return {QLatin1String(kUnsuitableMediaMessage), {}};
    return {{}, isDefault ? QString::fromLatin1(kDefaultFolderText) : folder};
}

} // namespace rovan
