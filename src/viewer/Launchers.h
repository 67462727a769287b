#pragma once

#include "DesktopEntry.h"
#include "ProgramFinder.h"

#include <QString>

#include <optional>

namespace rovan {

class ProcessStarter;
struct SettingsRecord;

// The hand-off file in the program folder: the last command line a launcher
// was given.
inline constexpr auto kLaunchFileName = "lnch.dat";
inline constexpr int kFavouritePrograms = 4;

// A launcher's command: the line recorded in "lnch.dat" and the argument
// vector that is started.
struct LaunchCommand {
    QString line;
    ProgramCommand start;
};

// Starts other programs for the viewer's action buttons, the help page and
// the favourite programs. Every program is started directly with an argument
// vector, never through a shell, so a clip's text reaches it as one argument
// and can never become another command. No action shows a message: a missing
// helper program, an unknown type or a path that does not exist ends it
// silently, and it returns false.
class Launchers
{
public:
    // programFolder with a trailing "/".
    Launchers(ProcessStarter &processes, const QString &programFolder,
              QStringList dataFolders = xdgDataFolders());

    // Go to: the address (spaces trimmed), with "http://" in front unless it
    // starts with "http://" or "https://" in any case, opened by xdg-open.
    bool openWebAddress(const QString &address);
    // Help page n of the program folder's "Help/", opened by xdg-open.
    bool openHelpPage(int page);
    // The page of the manual named name ("upgrades.htm"), the same way.
    bool openManualPage(const QString &name);
    // Email: "mailto:" + the address (spaces trimmed; not doubled), handed
    // to xdg-email.
    bool startEmail(const QString &address);
    // Run: the command line (spaces trimmed) split into words as a shell
    // would, run directly in its program's folder. A program name that starts
    // with "-" is refused.
    bool runCommandLine(const QString &commandLine);
    // Open: a folder with xdg-open, a file with the program for its type.
    // Only an absolute path ("/..." or "~/...") that exists is opened.
    bool openPath(const QString &path);

    // The program for a file type such as "txt"; nothing when none is found.
    std::optional<ProgramCommand> findProgramForType(const QString &type);
    // Starts favourite program 1 to 4 by its type in the settings record;
    // true when it started.
    bool startFavouriteProgram(const SettingsRecord &settings, int index);

    // Records the command line in "lnch.dat" (replacing what it held) and
    // starts the command; true when it started.
    bool handToLauncher(const LaunchCommand &command);
    QString launchFilePath() const;

private:
    bool openWithXdgOpen(const QString &recorded, const QString &argument);
    void writeLaunchFile(const QString &line);

    ProcessStarter &m_processes;
    QString m_programFolder;
    ProgramFinder m_finder;
};

} // namespace rovan
