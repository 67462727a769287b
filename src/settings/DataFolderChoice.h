#pragma once

#include <QString>

namespace rovan {

inline constexpr auto kFolderMissingMessage = "The entered folder does not exist !";
inline constexpr auto kNoDiskSpaceMessage = " Insufficient disk space for data ! ";
inline constexpr auto kUnsuitableMediaMessage = " Unsuitable disk media ! ";
// The least free and total blocks of a file system that takes a data folder.
inline constexpr unsigned long kLeastDataFolderBlocks = 3000;

// The folder the data folder box proposes for a folder picked by the user:
// the data goes into a folder of its own under it.
QString proposedDataFolder(const QString &pickedFolder);

// A data folder the user asked for, checked before anything changes.
struct DataFolderCheck {
    // Empty when the folder is accepted; otherwise what the user is told.
    QString refusal;
    // The settings text for the folder: "Default Folder" or the folder's
    // path without a trailing slash.
    QString settingsText;
};

// Checks the folder typed or chosen in the Options window ("Default Folder"
// stands for the program folder's Data folder): its parent must be an
// existing folder, on a file system with room (free and total blocks) and on
// which a file can be made; then the folder and its clipboard folder are
// made, and a folder that cannot be made, or a name that is not a folder, is
// refused as unsuitable. Nothing of the user's is touched: the probe file
// has a name of its own.
DataFolderCheck checkDataFolder(const QString &text, const QString &programFolder);

} // namespace rovan
