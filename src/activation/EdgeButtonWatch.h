#pragma once

#include "EdgeGeometry.h"

#include <QObject>

namespace rovan {

// What the screen-edge watch needs of the windows.
class EdgeFormHost
{
public:
    virtual ~EdgeFormHost() = default;
    // Shows EdgeForm at the rectangle (desktop pixels), above every other
    // window, without taking the keyboard from the application in front.
    virtual void showEdgeForm(const QRect &place) = 0;
    virtual void unloadEdgeForm() = 0;
    // Sets the main window to its normal state and brings it to the front.
    virtual void bringUpMainWindow() = 0;
};

// The screen-edge button: while the watch is on ("TimerEdge"), the pointer
// arriving at a ticked edge shows EdgeForm under it; while EdgeForm is shown
// ("TimerEdgeOff"), the pointer straying more than 100 twips from it takes
// it away. The desktop reports both, so nothing runs while the pointer rests.
class EdgeButtonWatch : public QObject
{
    Q_OBJECT
public:
    EdgeButtonWatch(ScreenEdges &edges, EdgeFormHost &host, int twipsPerPixel, QObject *parent = nullptr);
    ~EdgeButtonWatch() override;

    // The four edge check boxes of the settings (1 = ticked): at start-up and
    // whenever one changes.
    void setEdges(qint16 top, qint16 left, qint16 right, qint16 bottom);
    // On while another application is in front or the main window is
    // minimized; off while the main window is the active, restored window.
    void setWatching(bool on);
    bool isWatching() const { return m_watching; }
    // Where EdgeForm is shown now, if it is.
    const std::optional<EdgeButtonPlace> &shownPlace() const { return m_shown; }
    // The mouse let go over "Clipboard" (WinBtn).
    void buttonReleased();

signals:
    void shown(ScreenSide side, const QRect &place);
    void unloaded();
    // The desktop was given other stretches to watch (none: the watch ended).
    void watchChanged(int stretches);

private:
    void watchDesktop(bool layoutChanged = false);
    void touched(QPoint pointer);
    void pointerMoved(QPoint pointer);
    void unload();

    ScreenEdges &m_edges;
    EdgeFormHost &m_host;
    const int m_twipsPerPixel;
    EdgeChoice m_choice;
    bool m_watching = false;
    std::optional<EdgeButtonPlace> m_shown;
    // What the desktop is asked to watch now.
    QList<EdgeStretch> m_watched;
};

} // namespace rovan
