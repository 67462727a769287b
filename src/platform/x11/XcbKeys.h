#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// Plain C++ and XCB: the copy-key helper, which links no Qt, uses them too.
namespace rovan {

// Keycodes whose keysyms include the given one.
std::vector<xcb_keycode_t> keycodesFor(xcb_connection_t *c, xcb_keysym_t keysym);

// Every combination of the lock states (Caps, Num, Scroll Lock) that may be
// on while a key is pressed: a grab matches the exact modifier state.
std::vector<uint16_t> lockCombinations(xcb_connection_t *c);

} // namespace rovan
