#pragma once

#include <xcb/xcb.h>

#include <QList>

namespace rovan {

// Keycodes whose keysyms include the given one.
QList<xcb_keycode_t> keycodesFor(xcb_connection_t *c, xcb_keysym_t keysym);

// Every combination of the lock states (Caps, Num, Scroll Lock) that may be
// on while a key is pressed: a grab matches the exact modifier state.
QList<quint16> lockCombinations(xcb_connection_t *c);

} // namespace rovan
