#pragma once

#include <functional>

namespace rovan {

class EditWindow;

// Observers of start-up, for benchmarks that time it.
struct StartupHooks {
    // Called once the main window is shown and every column is filled.
    std::function<void(EditWindow &)> onReady;
};

// What the command line asks of a start.
struct StartupOptions {
    // The window comes up whatever the settings say (--show or --toggle
    // with no copy running).
    bool showWindow = false;
};

// Starts the program and runs it until the main window closes. Returns the
// process exit status.
int runApplication(int argc, char **argv, const StartupOptions &options = {}, const StartupHooks &hooks = {});

} // namespace rovan
