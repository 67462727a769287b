#pragma once

#include <QString>

// Reading paths and command lines out of a clip's text.
namespace rovan {

// The text without leading and trailing spaces (only spaces: a line break
// belongs to the text).
QString trimSpaces(const QString &text);

// A leading "~/" replaced by the home folder; any other text unchanged.
QString expandHome(const QString &text);

// "X:\..." : a drive-letter path as other systems write it.
bool isDriveLetterPath(const QString &text);

// A path of this system: the text starts with "/" or "~/".
bool isLocalPath(const QString &text);

// Whether a path names a regular file the user may execute.
bool isExecutableFile(const QString &path);

// The folder a command's program lies in: its program (the first word, as
// the command is split for running) cut before its last path separator;
// "/" for a program in the root folder, the program itself when it holds no
// separator. A leading "~/" is expanded.
QString programFolderOf(const QString &command);

} // namespace rovan
