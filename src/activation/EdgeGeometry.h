#pragma once

#include "platform/ScreenEdges.h"

#include <QList>
#include <QRect>

#include <optional>

namespace rovan {

// The screen edges ticked in Options.
struct EdgeChoice {
    bool top = false;
    bool left = false;
    bool right = false;
    bool bottom = false;

    // From the settings' check boxes, where 1 means ticked.
    static EdgeChoice fromSettings(qint16 top, qint16 left, qint16 right, qint16 bottom);
    bool has(ScreenSide side) const;
    bool any() const { return top || left || right || bottom; }
};

// The button "Clipboard" (WinBtn), and so EdgeForm, in twips.
inline constexpr int kEdgeButtonWidth = 1056;
inline constexpr int kEdgeButtonHeight = 336;
// The ends of each edge that do not react, in twips: the corners.
inline constexpr int kTopBottomCornerTwips = 1600;
inline constexpr int kLeftRightCornerTwips = 800;
// How far the pointer may stray from the shown button before it goes, in twips.
inline constexpr int kEdgeLeaveMarginTwips = 100;

// Where EdgeForm goes and at which edge, in desktop pixels.
struct EdgeButtonPlace {
    ScreenSide side = ScreenSide::Top;
    QRect rect;
    friend bool operator==(const EdgeButtonPlace &, const EdgeButtonPlace &) = default;
};

// Where EdgeForm is shown for the pointer at this pixel: centred under it
// along a ticked edge of the monitor the pointer is on, and kept on that
// monitor. None in the corners, at unticked edges, away from the edges, and
// where another monitor continues past the edge (that is no screen edge).
std::optional<EdgeButtonPlace> edgeButtonPlace(const QList<QRect> &monitors, QPoint pointer,
                                               const EdgeChoice &choice, int twipsPerPixel);

// Every run of edge pixels where edgeButtonPlace shows the button: what the
// desktop is asked to watch.
QList<EdgeStretch> edgeStretches(const QList<QRect> &monitors, const EdgeChoice &choice, int twipsPerPixel);

// Whether the pointer lies more than 100 twips outside the shown button on
// any side: EdgeForm then goes.
bool pointerLeftEdgeButton(const QRect &button, QPoint pointer, int twipsPerPixel);

} // namespace rovan
