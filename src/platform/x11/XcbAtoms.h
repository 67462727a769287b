#pragma once

#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

namespace rovan {

// Atoms of one X connection by name and names by atom, each asked of the
// server once.
class XcbAtoms
{
public:
    void setConnection(xcb_connection_t *connection) { m_connection = connection; }
    xcb_atom_t atom(const QByteArray &name);
    QByteArray name(xcb_atom_t atom);

private:
    void remember(const QByteArray &name, xcb_atom_t atom);

    xcb_connection_t *m_connection = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<xcb_atom_t, QByteArray> m_names;
};

// An input-only window of the connection's first screen, selecting the events.
xcb_window_t createInputWindow(xcb_connection_t *connection, quint32 eventMask);

} // namespace rovan
