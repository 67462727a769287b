#include "ActivationKeyGrab.h"

#include "XcbKeys.h"
#include "XcbReply.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>

#include <cstdlib>

namespace rovan {

namespace {
constexpr xcb_keysym_t kKeysymF1 = 0xffbe;

bool keyIsDown(xcb_connection_t *c, xcb_keycode_t keycode)
{
    XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    return keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
}
} // namespace

ActivationKeyGrab::ActivationKeyGrab() = default;

ActivationKeyGrab::~ActivationKeyGrab()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

ActivationKeyGrab::Result ActivationKeyGrab::grab(int functionKey)
{
    if (!m_connection) {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return Result::Unavailable;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }
    ungrab();
    m_functionKey = functionKey >= 2 && functionKey <= 12 ? functionKey : 0;
    if (!m_functionKey) {
        xcb_flush(m_connection);
        return Result::Off;
    }
    const bool grabbed = grabKeycodes();
    xcb_flush(m_connection);
    if (grabbed)
        return Result::Grabbed;
    ungrab();
    m_functionKey = 0;
    xcb_flush(m_connection);
    return Result::Taken;
}

bool ActivationKeyGrab::grabKeycodes()
{
    m_keycodes.clear();
    for (xcb_keycode_t keycode : keycodesFor(m_connection, kKeysymF1 + xcb_keysym_t(m_functionKey - 1)))
        m_keycodes.append(keycode);
    bool grabbed = !m_keycodes.isEmpty();
    for (quint8 keycode : m_keycodes) {
        for (quint16 locks : lockCombinations(m_connection)) {
            const auto cookie = xcb_grab_key_checked(m_connection, 1, m_root, locks, keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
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
        xcb_ungrab_key(m_connection, keycode, m_root, XCB_MOD_MASK_ANY);
    m_keycodes.clear();
}

void ActivationKeyGrab::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY && m_functionKey) {
            // Another keyboard layout: the key may sit elsewhere now.
            ungrab();
            grabKeycodes();
            xcb_flush(m_connection);
        } else if (type == XCB_KEY_RELEASE) {
            // Auto-repeat sends releases while the key is still held: only
            // a key that is really up counts.
            const auto *release = reinterpret_cast<xcb_key_release_event_t *>(event);
            if (!keyIsDown(m_connection, release->detail) && onRelease)
                onRelease();
        }
        free(event);
    }
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

} // namespace rovan
