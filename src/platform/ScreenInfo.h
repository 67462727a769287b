#pragma once

#include <QSize>

namespace rovan {

inline constexpr int kTwipsPerPixel = 15;

// The primary screen.
class ScreenInfo
{
public:
    ScreenInfo() = default;
    virtual ~ScreenInfo() = default;
    ScreenInfo(const ScreenInfo &) = delete;
    ScreenInfo &operator=(const ScreenInfo &) = delete;

    // Size of the primary screen in twips.
    virtual QSize screenSizeTwips() const = 0;
    // Twips per logical pixel: 15 with normal fonts, 12 with large fonts.
    virtual int twipsPerPixel() const = 0;
};

} // namespace rovan
