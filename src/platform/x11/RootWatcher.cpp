#include "RootWatcher.h"

#include "XcbReply.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

namespace rovan {

namespace {

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

// True when the window manager announces that it keeps the property.
bool supported(xcb_connection_t *connection, xcb_window_t root, quint32 property)
{
    const quint32 netSupported = internAtom(connection, "_NET_SUPPORTED");
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, property) != atoms + count;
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
    m_activeAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_listAtom = internAtom(m_connection, "_NET_CLIENT_LIST");
    if (!supported(m_connection, root, m_activeAtom) || !supported(m_connection, root, m_listAtom))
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
