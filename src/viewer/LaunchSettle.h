#pragma once

#include "platform/WindowSystem.h"

#include <functional>
#include <optional>

namespace rovan {

// How the window of a program just started is waited for.
struct LaunchWatch {
    std::function<WindowId()> foreground;
    // A window the clip may go to: not the one in front before the launch,
    // not one of this program's.
    std::function<bool(WindowId)> eligible;
    // Waits the given milliseconds, the program's window painting meanwhile.
    std::function<void(int)> wait;
    int slowStartMs = 8000;
    int settleMs = 500;
    int pollMs = 100;
};

// The window the started program brought to the front, once it has stayed
// there for settleMs: a splash screen that gives way, or a frame that comes
// up before its document takes keys, is not pasted into. Nothing when no such
// window settles within slowStartMs.
std::optional<WindowId> waitForSettledWindow(const LaunchWatch &watch);

} // namespace rovan
