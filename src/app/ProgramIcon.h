#pragma once

#include <QIcon>

namespace rovan {

// The icon's name in icon themes, and the desktop entry's (without ".desktop").
inline constexpr auto kProgramIconName = "rovan-clipboard";

// The program's icon, for its windows and the tray: the icon theme's
// "rovan-clipboard" when one is installed (a theme may draw its own),
// otherwise the pictures built into the program, so that a copy run from the
// build or a portable folder has it too.
QIcon programIcon();

// Gives every window of the program its icon, and names the desktop entry
// that describes the program (Wayland compositors take the icon from there).
void installProgramIcon();

} // namespace rovan
