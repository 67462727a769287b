#pragma once

#include "paste/BulkSettings.h"
#include "platform/SystemInfo.h"
#include "settings/MoreSettings.h"
#include "settings/SettingsRecord.h"
#include "store/StoreChanges.h"
#include "store/StoreFolders.h"

#include <QSize>

namespace rovan {

inline constexpr auto kClipsMarkerFileName = "Clips.dat";
inline constexpr qint16 kClipsMarkerValue = 2;

// Program-wide values set at start-up and read by the rest of the program.
struct ProgramValues {
    int helpPage = 1;
    int copyStopSlot = 100;
    QChar pasteOrFill = QLatin1Char('P');
    QString osCode;
    int launchWaitMs = 3200;
    // False when neither the program folder nor a per-user folder can be
    // written: the program runs, but keeps nothing.
    bool storeWritable = true;
};

// The state start-up builds: folders, settings and bulk-paste keys.
struct AppContext {
    StoreFolders folders;
    SettingsFile settings;
    // The settings the record has no room for ("More Options").
    MoreSettings more;
    BulkSettings bulk;
    ProgramValues values;
    // Every write of clip files, catalogue records and group moves is reported here.
    StoreChanges changes;
};

// OS code of a system version: "SS", "95", "98", "ME", "NT", "20", "XP", or empty.
QString osCodeFor(const OsVersion &version);

// The program's entry in the desktop's application menu, installed with it.
// Its name is the application id, the reverse of a domain name as AppStream
// asks, like the icon's and the metadata's.
inline constexpr auto kApplicationId = "io.github.rovan.Clipboard";
inline constexpr auto kDesktopEntryFileName = "io.github.rovan.Clipboard.desktop";
// The name the entry had before it was named after the application id:
// autostart entries written then still count.
inline constexpr auto kOldDesktopEntryFileName = "rovan-clipboard.desktop";

// The program folder: the executable's folder when it is writable (a portable
// folder); otherwise, and for an installed copy (one with its desktop entry
// in ../share/applications), a per-user folder stands in for it, created
// here. writable is false when no writable folder exists at all.
struct ProgramFolder {
    QString path;
    bool writable = false;
};
ProgramFolder programFolderFor(const QString &executableFolder);

// Start-up up to the second-copy check: initial values, program and data
// folders, OS code, settings, "Clips.dat", old-name and catalogue conversions.
void prepareStore(AppContext &context, const SystemInfo &system, QSize screenTwips);

// Loads "Bulk.dat", writing its defaults when it is empty.
void loadBulkKeys(AppContext &context);

// How long to wait for a started program, from how fast this machine counts
// to a million: 1000, 1600 or 3200 ms.
int calibrateLaunchWait(const SystemInfo &system);

} // namespace rovan
