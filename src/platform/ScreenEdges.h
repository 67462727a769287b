#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

namespace rovan {

enum class ScreenSide { Top, Left, Right, Bottom };

// A run of pixels on the outermost row or column of one monitor, first to
// last (both included), on the given side of that monitor.
struct EdgeStretch {
    ScreenSide side = ScreenSide::Top;
    QPoint first;
    QPoint last;
    friend bool operator==(const EdgeStretch &, const EdgeStretch &) = default;
};

// The pointer at the edges of the monitors. Positions and rectangles are in
// the logical pixels windows are placed in, on the whole desktop. Nothing here
// wakes the program while the pointer rests.
class ScreenEdges
{
public:
    ScreenEdges() = default;
    virtual ~ScreenEdges() = default;
    ScreenEdges(const ScreenEdges &) = delete;
    ScreenEdges &operator=(const ScreenEdges &) = delete;

    // The monitors of the desktop, the primary one first.
    virtual QList<QRect> monitors() const = 0;
    // Called from the event loop when a monitor comes, goes, moves or changes size.
    std::function<void()> onMonitorsChanged;

    // Watches the stretches: onTouched hears the pointer's position when a
    // pointing device brings it onto one of them; moving elsewhere wakes
    // nothing. An empty list ends the watch. False when the desktop cannot
    // tell where the pointer goes.
    virtual bool watchStretches(const QList<EdgeStretch> &stretches) = 0;
    std::function<void(QPoint)> onTouched;

    // While on, onPointerMoved hears the pointer's position after each burst
    // of pointer motion anywhere on the desktop.
    virtual void followPointer(bool on) = 0;
    std::function<void(QPoint)> onPointerMoved;
};

} // namespace rovan
