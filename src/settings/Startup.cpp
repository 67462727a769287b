#include "Startup.h"

#include "HelpPages.h"
#include "HomeFolder.h"

#include "store/BinaryIo.h"
#include "store/Catalogue.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>

namespace rovan {

QString osCodeFor(const OsVersion &version)
{
    switch (version.platformId) {
    case 0: return QStringLiteral("SS");
    case 1:
        if (version.major == 5)
            return QStringLiteral("ME");
        if (version.major == 4)
            return version.minor != 0 ? QStringLiteral("98") : QStringLiteral("95");
        return {};
    case 2:
        if (version.major < 5)
            return QStringLiteral("NT");
        if (version.major == 5)
            return version.minor != 0 ? QStringLiteral("XP") : QStringLiteral("20");
        return {};
    default: return {};
    }
}

static bool isWritableFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// An installed copy: its install put the program's desktop entry in the
// share folder beside the executable's bin folder. Its folder may still be
// writable (root, or an install into the user's own folders), but is no
// place for the user's clips.
static bool isInstalledCopy(const QString &executableFolder)
{
    for (const char *name : {kDesktopEntryFileName, kOldDesktopEntryFileName}) {
        const QString entry = QStringLiteral("../share/applications/") + QLatin1String(name);
        if (QFileInfo::exists(QDir(executableFolder).filePath(entry)))
            return true;
    }
    return false;
}

ProgramFolder programFolderFor(const QString &executableFolder)
{
    if (isWritableFolder(executableFolder) && !isInstalledCopy(executableFolder))
        return {withTrailingSlash(executableFolder), true};
    const QString dataFolder = userDataFolder();
    if (dataFolder.isEmpty())
        return {withTrailingSlash(executableFolder), false};
    const QString folder = dataFolder + QStringLiteral("/rovan-clipboard/");
    makeFolder(folder);
    return {folder, isWritableFolder(folder)};
}

static void createClipsMarker(const QString &programFolder)
{
    const QString path = programFolder + QLatin1String(kClipsMarkerFileName);
    if (QFileInfo::exists(path))
        return;
    QByteArray bytes;
    appendInt16(bytes, kClipsMarkerValue);
    replaceFileContent(path, bytes);
}

void prepareStore(AppContext &context, const SystemInfo &system, QSize screenTwips)
{
    context.values = ProgramValues();
    const ProgramFolder program = programFolderFor(system.executableFolder());
    context.folders.programFolder = program.path;
    context.values.storeWritable = program.writable;
    // A per-user program folder gets the manual that ships with the program.
    if (program.writable)
        copyMissingHelpPages(shippedHelpFolder(system.executableFolder()),
                             program.path + QLatin1String(kHelpFolderName));
    context.folders.dataFolder = context.folders.defaultDataFolder();
    context.values.osCode = osCodeFor(system.osVersion());

    context.settings.setPath(context.folders.programFolder + QLatin1String(kSettingsFileName));
    context.settings.load(screenTwips);
    context.more.setPath(context.folders.programFolder + QLatin1String(kMoreSettingsFileName));
    context.more.load();

    createClipsMarker(context.folders.programFolder);

    resolveDataFolders(context.folders, context.settings.record().dataFolder);
    // A chosen data folder out of reach gives way to the default one now,
    // before any column is read from it or written to it.
    openLibraryCatalogue(context.folders);
    convertOldClipNames(context.folders.clipsFolder);
    convertOldCatalogues(context.folders.dataFolder);
}

void loadBulkKeys(AppContext &context)
{
    context.bulk = loadBulkSettings(context.folders.programFolder + QLatin1String(kBulkFileName));
}

int calibrateLaunchWait(const SystemInfo &system)
{
    constexpr int kCount = 1000001;
    quint32 start = 0;
    quint32 end = 0;
    do {
        start = system.tickCount();
        // volatile keeps the compiler from removing the empty loop.
        for (volatile int i = 1; i <= kCount;)
            i = i + 1;
        end = system.tickCount();
    } while (end < start); // the counter wrapped: measure again
    const quint32 elapsed = end - start;
    if (elapsed < 70)
        return 1000;
    if (elapsed < 140)
        return 1600;
    return 3200;
}

} // namespace rovan
