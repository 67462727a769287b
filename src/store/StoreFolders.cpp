#include "StoreFolders.h"

#include "StoreFile.h"

#include <QDir>

namespace rovan {

QString withTrailingSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString dataFolderFor(const QString &programFolder, const QString &dataFolderText)
{
    if (dataFolderText == QLatin1String(kDefaultFolderText))
        return programFolder + QStringLiteral("Data/");
    return withTrailingSlash(dataFolderText);
}

void resolveDataFolders(StoreFolders &folders, const QString &dataFolderText)
{
    folders.dataFolder = dataFolderFor(folders.programFolder, dataFolderText);
    folders.clipsFolder = folders.dataFolder + QStringLiteral("Clips/");
    makeFolder(folders.dataFolder);
    makeFolder(folders.clipsFolder);
}

namespace ClipFiles {
QString clipboardData(int slot) { return QStringLiteral("Clip%1.img").arg(slot); }
QString clipboardDescription(int slot) { return QStringLiteral("Clip%1.tmb").arg(slot); }
QString paletteData(int digit, int slot) { return QStringLiteral("%1Pal%2.img").arg(digit).arg(slot); }
QString paletteDescription(int digit, int slot)
{
    return QStringLiteral("%1Pal%2.tmb").arg(digit).arg(slot);
}
QString groupData(int group, int slot) { return QStringLiteral("Group%1.%2").arg(group).arg(slot); }
QString groupDescription(int group, int slot)
{
    return QStringLiteral("Thumb%1.%2").arg(group).arg(slot);
}
} // namespace ClipFiles

static void renameMatching(const QDir &dir, const QString &pattern, int dropChars,
                           const QString &prefix)
{
    const QStringList names = dir.entryList({pattern}, QDir::Files);
    for (const QString &name : names)
        QFile::rename(dir.filePath(name), dir.filePath(prefix + name.mid(dropChars)));
}

void convertOldClipNames(const QString &clipsFolder)
{
    const QDir dir(clipsFolder);
    renameMatching(dir, QStringLiteral("Key*.*"), 3, QStringLiteral("1Pal"));
    renameMatching(dir, QStringLiteral("Pal*.*"), 0, QStringLiteral("0"));
}

int findLastUsedSlot(const QString &clipsFolder)
{
    const QStringList names =
        QDir(clipsFolder).entryList({QStringLiteral("Clip*.img")}, QDir::Files);
    int count = 0;
    int largest = -1;
    for (const QString &name : names) {
        const int dot = name.indexOf(QLatin1Char('.'));
        bool ok = false;
        const int slot = name.mid(4, dot - 4).toInt(&ok);
        if (!ok || slot < 0 || slot >= kSlotsPerColumn)
            continue;
        ++count;
        largest = qMax(largest, slot);
    }
    return qMax(count - 1, largest);
}

bool groupInUse(const QString &libraryFolder, int group)
{
    return !QDir(libraryFolder)
                .entryList({QStringLiteral("Group%1.*").arg(group)}, QDir::Files)
                .isEmpty();
}

} // namespace rovan
