#pragma once

#include <QRgb>

namespace rovan {

// What every window's help area shares: its pale yellow (&H00C0FFFF) and
// the size of its bold title line.
inline constexpr QRgb kHelpAreaColour = 0xFFFFFFC0;
inline constexpr double kHelpTitlePoints = 7.8;

} // namespace rovan
