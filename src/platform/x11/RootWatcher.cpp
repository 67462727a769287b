#include "RootWatcher.h"

#include "XcbAtoms.h"
#include "XcbReply.h"

#include <QList>

#include <QSocketNotifier>

#include <xcb/xcb.h>

namespace rovan {

namespace {

// The properties the window manager announces that it keeps.
QList<xcb_atom_t> supportedProperties(xcb_connection_t *connection, xcb_window_t root,
                                      xcb_atom_t netSupported)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

RootWatcher::RootWatcher(std::function<void()> onActiveChanged, std::function<void()> onListChanged)
    : m_onActiveChanged(std::move(onActiveChanged)), m_onListChanged(std::move(onListChanged))
{}

RootWatcher::~RootWatcher()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool RootWatcher::open()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    XcbAtoms atoms;
    atoms.setConnection(m_connection);
    m_activeAtom = atoms.atom("_NET_ACTIVE_WINDOW");
    m_listAtom = atoms.atom("_NET_CLIENT_LIST");
    const QList<xcb_atom_t> supported = supportedProperties(m_connection, root, atoms.atom("_NET_SUPPORTED"));
    if (!supported.contains(m_activeAtom) || !supported.contains(m_listAtom))
        return false;
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &RootWatcher::drainEvents);
    return true;
}

void RootWatcher::drainEvents()
{
    bool active = false;
    bool list = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            active = active || notify->atom == m_activeAtom;
            list = list || notify->atom == m_listAtom;
        }
        free(event);
    }
    // One call for a burst of changes.
    if (active)
        m_onActiveChanged();
    if (list)
        m_onListChanged();
}

} // namespace rovan
