#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Action {
        Run,     // no option: start the program
        Help,    // print the usage and exit
        Version, // print the version and exit
        Toggle,  // hand the activation key's action to the running copy
        Show,    // have the running copy bring its window up
        Error,   // print the error and the usage on standard error, exit 2
    };
    Action action = Action::Run;
    QString error; // one line, for Error
};

// Reads the arguments that follow the program name. Every argument must be
// one of the options; --help and then --version win over the others, and
// --toggle and --show ask for different things, so they go alone.
CommandLine parseCommandLine(const QStringList &arguments);

// The usage text, several lines ending in a line break.
QString usageText();
// "rovan-clipboard <version>" and a line break.
QString versionText();

// The exit status of a start with a wrong command line.
inline constexpr int kUsageExitCode = 2;

} // namespace rovan
