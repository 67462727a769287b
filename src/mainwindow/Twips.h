#pragma once

#include <QRect>
#include <QtMath>

namespace rovan {

// Positions and sizes are laid out in twips; the window uses logical pixels
// at 15 twips per pixel (Qt scales logical pixels on dense screens).
inline int px(int twips)
{
    return qRound(twips / 15.0);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

} // namespace rovan
