#pragma once

#include "platform/ScreenEdges.h"

#include <QObject>

#include <memory>

namespace rovan {

class EdgeConnection;

// The screen edges through the X server. Pointer barriers (XFixes) along
// the watched stretches have the server report a pointing device pushing
// the pointer onto them, so the program sleeps wherever else the pointer
// goes. Barriers see relative motion only: the pointing devices that place
// the pointer absolutely (tablets, the pointers of virtual machines, and the
// XTEST device through which remote desktops and automation move it) are
// followed through their raw motion, which wakes the program only while they
// move. The monitors are Qt's screens.
class X11ScreenEdges : public ScreenEdges
{
public:
    X11ScreenEdges();
    ~X11ScreenEdges() override;

    QList<QRect> monitors() const override;
    bool watchStretches(const QList<EdgeStretch> &stretches) override;
    void followPointer(bool on) override;

private:
    void touchedOrMoved(bool hit, QPoint nativeHit);

    // Opened at the first watch: a program without edges ticked never opens it.
    std::unique_ptr<EdgeConnection> m_connection;
    QList<EdgeStretch> m_stretches;
    bool m_following = false;
    bool m_unavailable = false;
    QObject m_screenWatch; // lifetime of the screen signal connections
};

} // namespace rovan
