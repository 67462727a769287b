#pragma once

#include <QStringList>

#include <optional>

namespace rovan {

// The interface names the compositor at WAYLAND_DISPLAY announces, asked on
// a short connection of its own; nullopt when it cannot be reached within
// boundMs.
std::optional<QStringList> waylandGlobals(int boundMs);

} // namespace rovan
