#pragma once

#include <QString>

#include <bitset>
#include <optional>

namespace rovan {

// The folder paths of the store, each held with a trailing "/".
struct StoreFolders {
    QString programFolder;
    QString dataFolder;
    QString clipsFolder;

    QString defaultDataFolder() const { return programFolder + QStringLiteral("Data/"); }
    QString libraryFolder(int library) const
    {
        return dataFolder + QStringLiteral("Lib") + QString::number(library) + QLatin1Char('/');
    }
    QString helpFolder() const { return programFolder + QStringLiteral("Help/"); }
};

inline constexpr int kSlotsPerColumn = 30;
inline constexpr int kGroupsPerLibrary = 100;
inline constexpr int kLibraries = 100;
inline constexpr int kPalette4Digit = 4;
inline constexpr auto kDefaultFolderText = "Default Folder";

// Appends "/" unless the path already ends with one.
QString withTrailingSlash(const QString &path);

// Data folder for the settings' data-folder text: the default folder for
// "Default Folder", otherwise the text itself as a folder.
QString dataFolderFor(const QString &programFolder, const QString &dataFolderText);

// Sets the data folder and the clipboard folder and creates both, ignoring failures.
void resolveDataFolders(StoreFolders &folders, const QString &dataFolderText);

// File names of the clip pairs, by the column that holds them.
namespace ClipFiles {
QString clipboardData(int slot);
QString clipboardDescription(int slot);
QString paletteData(int digit, int slot);
QString paletteDescription(int digit, int slot);
QString groupData(int group, int slot);
QString groupDescription(int group, int slot);
} // namespace ClipFiles

// A group clip file's name as this program writes it: "Group" (data) or
// "Thumb" (description), the group 0..99 and the slot 0..29, without leading
// zeros. Names that merely look alike ("Group07.1", "Group5.3.new") are none.
struct ClipFileName {
    bool description = false; // "Thumb" rather than "Group"
    int group = -1;
    int slot = -1;
};
std::optional<ClipFileName> parseClipFileName(const QString &name);
QString clipFileName(const ClipFileName &name);

// Renames files of the older two-palette layout: "Key*" files become
// palette 2 ("1Pal..."), then "Pal*" files become palette 1 ("0Pal...").
// A file whose new name is taken is left as it is.
void convertOldClipNames(const QString &clipsFolder);

// The last used slot of the clipboard column from the "Clip*.img" files
// present: their count minus one, raised to the largest slot number found;
// -1 for an empty column. Only the names this program writes count (slots
// 0..29 without leading zeros); the result never exceeds 29.
int findLastUsedSlot(const QString &clipsFolder);

// The groups of a library folder that hold clips: group g is in use when a
// data file "Group" + g + "." + slot exists. Names out of range or with
// leading zeros ("Group150.3", "Group7.abc", "Group07.1") are not clips.
using GroupsInUse = std::bitset<kGroupsPerLibrary>;
GroupsInUse groupsInUse(const QString &libraryFolder);
bool groupInUse(const QString &libraryFolder, int group);

} // namespace rovan
