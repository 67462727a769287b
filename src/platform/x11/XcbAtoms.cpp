/*
 * Keeps the atoms of one XCB connection by name and their names by atom. The server is asked only
 * when a value is not yet in the maps, and every answer is recorded both ways through remember().
 * The file also creates input-only windows.
 */
#include "XcbAtoms.h"

#include "XcbReply.h"

namespace rovan {

void XcbAtoms::remember(const QByteArray &name, xcb_atom_t atom)
{
    m_atoms.insert(name, atom);
    m_names.insert(atom, name);
}

xcb_atom_t XcbAtoms::atom(const QByteArray &name)
{
    if (const auto found = m_atoms.constFind(name); found != m_atoms.constEnd())
        return *found;
    // Passing 0 for only_if_exists has the server create the atom when the name is new.
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(name.size()), name.constData()), nullptr));
    // A failed request is remembered as XCB_NONE, so the same name is not asked again.
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    remember(name, value);
    return value;
}

QByteArray XcbAtoms::name(xcb_atom_t value)
{
    if (const auto found = m_names.constFind(value); found != m_names.constEnd())
        return *found;
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, value), nullptr));
    QByteArray name;
    if (reply)
        name = QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    // A failed lookup is cached as well, so that atom is asked only once.
    remember(name, value);
    return name;
}

xcb_window_t createInputWindow(xcb_connection_t *connection, quint32 eventMask)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &eventMask);
    return window;
}

} // namespace rovan
