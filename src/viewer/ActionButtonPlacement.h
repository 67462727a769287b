#pragma once

#include <QRect>

namespace rovan {

inline constexpr int kActionButtonWidthTwips = 612;
inline constexpr int kActionButtonHeightTwips = 240;
// The button stands out this far right of the slot and sits this far below its top.
inline constexpr int kActionButtonOffsetTwips = 30;

// Where an action button stands over a slot, in twips of the main window:
// its right edge 30 twips right of the slot's right edge, its top 30 twips
// below the slot's top. The slot's rectangle is in twips of the main window
// (the column frame's position plus the slot's).
inline QRect actionButtonRect(const QRect &slotTwips)
{
    const int right = slotTwips.x() + slotTwips.width() + kActionButtonOffsetTwips;
    return {right - kActionButtonWidthTwips, slotTwips.y() + kActionButtonOffsetTwips,
            kActionButtonWidthTwips, kActionButtonHeightTwips};
}

} // namespace rovan
