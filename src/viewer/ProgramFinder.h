#pragma once

#include "DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rovan {

class ProcessStarter;

// The desktop's question "which program opens this?" is asked of xdg-mime;
// it is a script that normally answers at once, so a slow answer is given up.
inline constexpr int kXdgMimeTimeoutMs = 2000;
inline constexpr qint64 kXdgMimeOutputLimit = 4096;

// A program ready to start: its full path, its arguments and its folder.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
    bool operator==(const ProgramCommand &) const = default;
};

// Finds the program the desktop associates with a file type: file type ->
// MIME type (Qt's MIME database) -> default desktop entry ("xdg-mime query
// default") -> its Exec line with the field codes filled in.
class ProgramFinder
{
public:
    ProgramFinder(ProcessStarter &processes, QStringList dataFolders);

    // The program for a file type such as "txt" (trailing spaces ignored), as a file "~.txt" would be
    // opened, started without a file. Nothing for an empty or unknown type
    // or when the desktop names no program.
    std::optional<ProgramCommand> programForType(const QString &type);
    // The program that opens a file (typed by its name, then its content),
    // with the file among its arguments.
    std::optional<ProgramCommand> programForFile(const QString &path);

private:
    std::optional<ProgramCommand> programForMimeType(const QString &mimeType, const QString &file);

    ProcessStarter &m_processes;
    QStringList m_dataFolders;
};

} // namespace rovan
