#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

// Moving a library or a group of the chooser onto a free number on disk.
// Both refuse (false) and change nothing when the target is taken or the
// move cannot be made; a crash part way leaves every file whole under its
// old name or its new one.

// Renames the data folder's "Lib" + source folder to "Lib" + target.
bool moveLibraryFolder(const QString &dataFolder, int source, int target);

// The clip files of a group in a library folder: "Group" + g + "." + s and
// "Thumb" + g + "." + s with slots 0 to 29, data file before description.
// Other names that merely look alike are not clips and are left out.
QStringList groupClipFiles(const QString &libraryFolder, int group);

// Gives every clip file of the source group the target group's number, then
// moves the group's catalogue record. Refused when the target group holds any
// clip file. A rename that fails part way puts back the files already moved.
// The move is written down first ("Arrange.dat"): a move cut short by a crash
// is finished by finishInterruptedGroupMove, so no clip stays split with its
// data file in one group and its description in the other.
bool moveGroupFiles(const QString &libraryFolder, int source, int target);

// Finishes a group move that a crash cut short in this library folder, if
// any; called before a library's groups are shown.
void finishInterruptedGroupMove(const QString &libraryFolder);

} // namespace rovan
