/*
 * Finds where the screen-edge button goes for a pointer pixel, working in twips relative to the
 * pointer's monitor and converting back to desktop pixels. edgeStretches walks every pixel of each
 * ticked side of each monitor and asks edgeButtonPlace, with only that side ticked, whether the
 * button would show there, joining neighbouring hits into runs. pointerLeftEdgeButton compares the
 * shown rectangle and the pointer in twips against the leave margin.
 */
#include "EdgeGeometry.h"

#include <QtMath>

#include <algorithm>

namespace rovan {

namespace {

// Returns the first monitor in the list that holds the point, so where rectangles overlap the
// earlier one wins; returns -1 when the point is on no monitor.
int monitorAt(const QList<QRect> &monitors, QPoint point)
{
    for (int i = 0; i < monitors.size(); ++i) {
        if (monitors.at(i).contains(point))
            return int(i);
    }
    return -1;
}

bool onDesktop(const QList<QRect> &monitors, QPoint point)
{
    return monitorAt(monitors, point) >= 0;
}

// Rounds to the nearest pixel: at 15 twips per pixel the 1056-twip button width is 70.4, so 70
// pixels.
int pixels(int twips, int twipsPerPixel)
{
    return qRound(double(twips) / twipsPerPixel);
}

// Kept between 0 and the room left beside the button.
int keptInside(int position, int room)
{
    return std::max(0, std::min(position, room));
}

EdgeChoice only(ScreenSide side)
{
    return {side == ScreenSide::Top, side == ScreenSide::Left, side == ScreenSide::Right,
            side == ScreenSide::Bottom};
}

// The pixels of one side of a monitor, in order.
QList<QPoint> sidePixels(const QRect &screen, ScreenSide side)
{
    // Top and Bottom go left to right from their left end, and Left and Right go top to bottom
    // from their top end. QRect's right() and bottom() are the last pixels inside, so every pixel
    // of the side is listed.
    const bool across = side == ScreenSide::Top || side == ScreenSide::Bottom;
    const QPoint first = side == ScreenSide::Right    ? screen.topRight()
                         : side == ScreenSide::Bottom ? screen.bottomLeft()
                                                      : screen.topLeft();
    const QPoint step = across ? QPoint(1, 0) : QPoint(0, 1);
    QList<QPoint> points;
    for (int i = 0, count = across ? screen.width() : screen.height(); i < count; ++i)
        points.append(first + step * i);
    return points;
}

} // namespace

EdgeChoice EdgeChoice::fromSettings(qint16 top, qint16 left, qint16 right, qint16 bottom)
{
    return {top == 1, left == 1, right == 1, bottom == 1};
}

bool EdgeChoice::has(ScreenSide side) const
{
    switch (side) {
    case ScreenSide::Top: return top;
    case ScreenSide::Left: return left;
    case ScreenSide::Right: return right;
    case ScreenSide::Bottom: return bottom;
    }
    return false;
}

std::optional<EdgeButtonPlace> edgeButtonPlace(const QList<QRect> &monitors, QPoint pointer,
                                               const EdgeChoice &choice, int twipsPerPixel)
{
    const int index = monitorAt(monitors, pointer);
    if (index < 0 || twipsPerPixel <= 0)
        return std::nullopt;
    const QRect screen = monitors.at(index);
    // The pointer and the monitor in twips, from the monitor's top left corner.
    const int x = (pointer.x() - screen.left()) * twipsPerPixel;
    const int y = (pointer.y() - screen.top()) * twipsPerPixel;
    const int width = screen.width() * twipsPerPixel;
    const int height = screen.height() * twipsPerPixel;

    // The outermost rows and columns, unless another monitor goes on past them.
    const bool atTop = pointer.y() == screen.top() && !onDesktop(monitors, pointer - QPoint(0, 1));
    const bool atBottom = pointer.y() == screen.bottom() && !onDesktop(monitors, pointer + QPoint(0, 1));
    const bool atLeft = pointer.x() == screen.left() && !onDesktop(monitors, pointer - QPoint(1, 0));
    const bool atRight = pointer.x() == screen.right() && !onDesktop(monitors, pointer + QPoint(1, 0));
    // The comparisons are strict: at 15 twips per pixel, a top or bottom edge reacts from pixel
    // 107 (1605 twips) on, but not at pixel 106 (1590 twips).
    const bool clearOfTopBottomCorners = kTopBottomCornerTwips < x && x < width - kTopBottomCornerTwips;
    const bool clearOfLeftRightCorners = kLeftRightCornerTwips < y && y < height - kLeftRightCornerTwips;
    const int centredLeft = keptInside(x - kEdgeButtonWidth / 2, width - kEdgeButtonWidth);
    const int centredTop = keptInside(y - kEdgeButtonHeight / 2, height - kEdgeButtonHeight);

    // Tried top, bottom, left, right: a later edge wins.
    std::optional<ScreenSide> side;
    QPoint topLeft; // twips, on the monitor
    if (atTop && choice.top && clearOfTopBottomCorners) {
        side = ScreenSide::Top;
        topLeft = {centredLeft, 0};
    }
    if (atBottom && choice.bottom && clearOfTopBottomCorners) {
        side = ScreenSide::Bottom;
        topLeft = {centredLeft, height - kEdgeButtonHeight};
    }
    if (atLeft && choice.left && clearOfLeftRightCorners) {
        side = ScreenSide::Left;
        topLeft = {0, centredTop};
    }
    if (atRight && choice.right && clearOfLeftRightCorners) {
        side = ScreenSide::Right;
        topLeft = {width - kEdgeButtonWidth, centredTop};
    }
    if (!side)
        return std::nullopt;

    // Converts the twips offset back to pixels from the monitor's top-left corner. For a right
    // edge of a 1920-pixel monitor at 15 twips per pixel, the width is 28800 twips, so the offset
    // is 27744 twips, which is 1849.6 pixels and rounds to 1850; the 70-pixel button then ends at
    // pixel 1919.
    QRect rect(screen.left() + pixels(topLeft.x(), twipsPerPixel),
               screen.top() + pixels(topLeft.y(), twipsPerPixel), pixels(kEdgeButtonWidth, twipsPerPixel),
               pixels(kEdgeButtonHeight, twipsPerPixel));
    // Rounding to pixels must not push it past the far edges.
    rect.moveRight(std::min(rect.right(), screen.right()));
    rect.moveBottom(std::min(rect.bottom(), screen.bottom()));
    return EdgeButtonPlace{*side, rect};
}

QList<EdgeStretch> edgeStretches(const QList<QRect> &monitors, const EdgeChoice &choice, int twipsPerPixel)
{
    QList<EdgeStretch> stretches;
    for (int index = 0; index < monitors.size(); ++index) {
        for (ScreenSide side : {ScreenSide::Top, ScreenSide::Left, ScreenSide::Right, ScreenSide::Bottom}) {
            if (!choice.has(side))
                continue;
            std::optional<EdgeStretch> run;
            for (const QPoint point : sidePixels(monitors.at(index), side)) {
                // A monitor that mirrors another has its edges watched once.
                const bool shows = monitorAt(monitors, point) == index &&
                                   edgeButtonPlace(monitors, point, only(side), twipsPerPixel).has_value();
                // A run grows while pixels show the button and closes at the first pixel that does
                // not; a run still open at the side's end is added after the loop.
                if (shows && run) {
                    run->last = point;
                } else if (shows) {
                    run = EdgeStretch{side, point, point};
                } else if (run) {
                    stretches.append(*run);
                    run.reset();
                }
            }
            if (run)
                stretches.append(*run);
        }
    }
    return stretches;
}

// Compares in twips against the button's outer boundary, where x()+width() is one past its last
// column. At 15 twips per pixel the pointer leaves once it is 7 pixels past that boundary (105
// twips), but not at 6 (90 twips).
bool pointerLeftEdgeButton(const QRect &button, QPoint pointer, int twipsPerPixel)
{
    const int x = pointer.x() * twipsPerPixel;
    const int y = pointer.y() * twipsPerPixel;
    const int left = button.x() * twipsPerPixel;
    const int top = button.y() * twipsPerPixel;
    const int right = (button.x() + button.width()) * twipsPerPixel;
    const int bottom = (button.y() + button.height()) * twipsPerPixel;
    return y > bottom + kEdgeLeaveMarginTwips || y < top - kEdgeLeaveMarginTwips ||
           x < left - kEdgeLeaveMarginTwips || x > right + kEdgeLeaveMarginTwips;
}

} // namespace rovan
