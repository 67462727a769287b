/*
 * Watches the root window for changes of the window manager's active window and client list on a
 * private connection. open first checks _NET_SUPPORTED for both properties, then selects
 * property-change events on the root. Each notify only sets a flag, and when the connection
 * reports a burst handled, burstDone calls each callback at most once.
 */
#include "RootWatcher.h"

#include "XcbAtoms.h"
#include "XcbConnection.h"
#include "XcbReply.h"

#include <QList>

namespace rovan {

namespace {

// The properties the window manager announces that it keeps.
QList<xcb_atom_t> supportedProperties(xcb_connection_t *connection, xcb_window_t root,
                                      xcb_atom_t netSupported)
{
    // Reads up to 4096 32-bit items of the property without deleting it; a longer list is cut
    // there.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // A missing property comes back with format 0, giving an empty list and so a failed open.
    if (!reply || reply->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes here: 40 bytes give 10 atoms.
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

RootWatcher::RootWatcher(std::function<void()> onActiveChanged, std::function<void()> onListChanged)
    : m_onActiveChanged(std::move(onActiveChanged)),
      m_onListChanged(std::move(onListChanged)),
      m_connection(std::make_unique<XcbConnection>())
{}

RootWatcher::~RootWatcher() = default;

bool RootWatcher::open()
{
    if (!m_connection->open())
        return false;
    xcb_connection_t *c = m_connection->get();
    const xcb_window_t root = m_connection->root();
    XcbAtoms atoms;
    atoms.setConnection(c);
    m_activeAtom = atoms.atom("_NET_ACTIVE_WINDOW");
    m_listAtom = atoms.atom("_NET_CLIENT_LIST");
    const QList<xcb_atom_t> supported = supportedProperties(c, root, atoms.atom("_NET_SUPPORTED"));
    if (!supported.contains(m_activeAtom) || !supported.contains(m_listAtom))
        return false;
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Event masks are kept per client, so Qt's own mask on the root is untouched.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    m_connection->setHandler(
        [this](xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                propertyChanged(reinterpret_cast<xcb_property_notify_event_t *>(event)->atom);
        },
        [this] { burstDone(); });
    m_connection->watch();
    return true;
}

void RootWatcher::propertyChanged(quint32 atom)
{
    // Flags only accumulate until burstDone; several notifies of one property still give one call.
    m_activeChanged = m_activeChanged || atom == m_activeAtom;
    m_listChanged = m_listChanged || atom == m_listAtom;
}

void RootWatcher::burstDone()
{
    // One call for a burst of changes.
    const bool active = std::exchange(m_activeChanged, false);
    const bool list = std::exchange(m_listChanged, false);
    if (active)
        m_onActiveChanged();
    if (list)
        m_onListChanged();
}

} // namespace rovan
