#include "EdgeButtonWatch.h"

namespace rovan {

EdgeButtonWatch::EdgeButtonWatch(ScreenEdges &edges, EdgeFormHost &host, int twipsPerPixel, QObject *parent)
    : QObject(parent), m_edges(edges), m_host(host), m_twipsPerPixel(twipsPerPixel)
{
    m_edges.onTouched = [this](QPoint pointer) { touched(pointer); };
    m_edges.onPointerMoved = [this](QPoint pointer) { pointerMoved(pointer); };
    // Another layout moves every edge, in the desktop's pixels too.
    m_edges.onMonitorsChanged = [this] { watchDesktop(true); };
}

EdgeButtonWatch::~EdgeButtonWatch()
{
    m_edges.onTouched = {};
    m_edges.onPointerMoved = {};
    m_edges.onMonitorsChanged = {};
    if (m_shown)
        m_edges.followPointer(false);
    if (!m_watched.isEmpty())
        m_edges.watchStretches({});
}

void EdgeButtonWatch::setEdges(qint16 top, qint16 left, qint16 right, qint16 bottom)
{
    m_choice = EdgeChoice::fromSettings(top, left, right, bottom);
    watchDesktop();
}

void EdgeButtonWatch::setWatching(bool on)
{
    m_watching = on;
    watchDesktop();
}

void EdgeButtonWatch::watchDesktop(bool layoutChanged)
{
    // Nothing to watch while the button is up: the edge test waits until it
    // has gone. Asked again only when the stretches change, so a watch
    // switched on and on again costs the desktop nothing.
    const QList<EdgeStretch> stretches = m_watching && !m_shown && m_choice.any()
                                             ? edgeStretches(m_edges.monitors(), m_choice, m_twipsPerPixel)
                                             : QList<EdgeStretch>();
    if (stretches == m_watched && !layoutChanged)
        return;
    const bool changed = stretches != m_watched;
    m_watched = stretches;
    m_edges.watchStretches(stretches);
    if (changed)
        emit watchChanged(int(stretches.size()));
}

void EdgeButtonWatch::touched(QPoint pointer)
{
    if (!m_watching || m_shown)
        return;
    const std::optional<EdgeButtonPlace> place =
        edgeButtonPlace(m_edges.monitors(), pointer, m_choice, m_twipsPerPixel);
    if (!place)
        return;
    m_shown = place;
    watchDesktop();
    m_edges.followPointer(true);
    m_host.showEdgeForm(place->rect);
    emit shown(place->side, place->rect);
}

void EdgeButtonWatch::pointerMoved(QPoint pointer)
{
    if (m_shown && pointerLeftEdgeButton(m_shown->rect, pointer, m_twipsPerPixel))
        unload();
}

void EdgeButtonWatch::buttonReleased()
{
    if (!m_shown)
        return;
    m_host.bringUpMainWindow();
    unload();
}

void EdgeButtonWatch::unload()
{
    if (!m_shown)
        return;
    m_shown.reset();
    m_edges.followPointer(false);
    m_host.unloadEdgeForm();
    emit unloaded();
    // The edge test runs again at once (where a second-long tick would
    // switch it on again within the second).
    watchDesktop();
}

} // namespace rovan
