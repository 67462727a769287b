#pragma once

#include "platform/WindowSystem.h"

namespace rovan {

// Whether a top-level window is one of this program's: open now, or opened
// earlier and closed since (a message box just closed may still be named as
// the active window for a moment; X never hands its id to another program
// while this one runs).
bool isOwnWindow(WindowId window);

// Starts remembering every window of the program as it is shown. Needs the
// application object; called once at start.
void rememberOwnWindows();

} // namespace rovan
