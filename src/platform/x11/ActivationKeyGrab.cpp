/*
 * Grabs one function key on the root window of a private X connection and calls onRelease when
 * that key is really let go. grab opens the connection once, then drops the old grab before
 * grabbing every keycode of the new key in every lock combination; a keyboard mapping change
 * regrabs the same key.
 */
#include "ActivationKeyGrab.h"

#include "XcbConnection.h"
#include "XcbKeys.h"
#include "XcbReply.h"

#include <cstdlib>

namespace rovan {

namespace {
constexpr xcb_keysym_t kKeysymF1 = 0xffbe;

bool keyIsDown(xcb_connection_t *c, xcb_keycode_t keycode)
{
    XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    // The reply is a bitmap of pressed keys, eight per byte: keycode 67 is byte 8, bit 3. A failed
    // query counts as up.
    return keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
}
} // namespace

ActivationKeyGrab::ActivationKeyGrab() = default;

ActivationKeyGrab::~ActivationKeyGrab() = default;

ActivationKeyGrab::Result ActivationKeyGrab::grab(int functionKey)
{
    if (!m_connection) {
        auto connection = std::make_unique<XcbConnection>();
        if (!connection->open())
            return Result::Unavailable;
        m_connection = std::move(connection);
        m_root = m_connection->root();
        m_connection->setHandler([this](xcb_generic_event_t *event) {
            // The high bit only marks an event sent by another client.
            const quint8 type = event->response_type & 0x7f;
            if (type == XCB_MAPPING_NOTIFY)
                keyboardMapped();
            else if (type == XCB_KEY_RELEASE)
                keyReleased(reinterpret_cast<xcb_key_release_event_t *>(event)->detail);
        });
        m_connection->watch();
    }
    xcb_connection_t *c = m_connection->get();
    ungrab();
    // Outside 2..12 the grab is only released: 1 gives Off.
    m_functionKey = functionKey >= 2 && functionKey <= 12 ? functionKey : 0;
    if (!m_functionKey) {
        xcb_flush(c);
        return Result::Off;
    }
    const bool grabbed = grabKeycodes();
    xcb_flush(c);
    if (grabbed)
        return Result::Grabbed;
    // A partial grab is released whole, and m_functionKey is reset so a mapping change does not
    // grab the key again.
    ungrab();
    m_functionKey = 0;
    xcb_flush(c);
    return Result::Taken;
}

bool ActivationKeyGrab::grabKeycodes()
{
    xcb_connection_t *c = m_connection->get();
    m_keycodes.clear();
    // A key of 5 looks up kKeysymF1 + 4, which may map to several keycodes.
    for (xcb_keycode_t keycode : keycodesFor(c, kKeysymF1 + xcb_keysym_t(m_functionKey - 1)))
        m_keycodes.append(keycode);
    bool grabbed = !m_keycodes.isEmpty();
    for (quint8 keycode : m_keycodes) {
        for (quint16 locks : lockCombinations(c)) {
            const auto cookie =
                xcb_grab_key_checked(c, 1, m_root, locks, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // A key another client holds fails its check and so fails the whole grab; its keycode
            // stays listed for ungrab.
            if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
                grabbed = false;
                free(error);
            }
        }
    }
    return grabbed;
}

void ActivationKeyGrab::ungrab()
{
    for (quint8 keycode : m_keycodes)
        xcb_ungrab_key(m_connection->get(), keycode, m_root, XCB_MOD_MASK_ANY);
    m_keycodes.clear();
}

void ActivationKeyGrab::keyboardMapped()
{
    if (!m_functionKey)
        return;
    // Another keyboard layout: the key may sit elsewhere now.
    ungrab();
    grabKeycodes();
    xcb_flush(m_connection->get());
}

void ActivationKeyGrab::keyReleased(quint8 keycode)
{
    // Auto-repeat sends releases while the key is still held: only a key
    // that is really up counts.
    if (!keyIsDown(m_connection->get(), keycode) && onRelease)
        onRelease();
}

} // namespace rovan
