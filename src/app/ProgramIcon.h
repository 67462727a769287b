#pragma once

#include "settings/Startup.h"

#include <QIcon>

namespace rovan {

// The application id: the icon's name in icon themes, and the desktop
// entry's (without ".desktop"). On Wayland it is the windows' app id, by
// which the compositor finds the entry and the icon, and the program tells
// its own windows among others.
inline constexpr auto kProgramIconName = kApplicationId;

// The program's icon, for its windows and the tray: the icon theme's
// icon of that name when one is installed (a theme may draw its own),
// otherwise the pictures built into the program, so that a copy run from the
// build or a portable folder has it too.
QIcon programIcon();

// Names the desktop entry that describes the program (Wayland compositors
// take the icon from there).
void nameDesktopEntry();
// Gives every window of the program its icon. Looking through the icon
// themes and decoding the pictures takes a good part of start-up, so the
// program does it once its window is on screen.
void installProgramIcon();

} // namespace rovan
