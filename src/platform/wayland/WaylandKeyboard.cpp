/*
 * Types keystrokes through a virtual keyboard on a private Wayland connection. connect binds the
 * seat and the virtual-keyboard manager, creates the keyboard, checks with a round trip that the
 * compositor kept it, then watches for events. send maps each stroke to a keysym name and uploads
 * a keymap holding those names. When more distinct names appear than one keymap holds, it splits
 * the strokes into runs. It presses and releases each key with its modifiers, and can then wait
 * for the compositor's answer and let the program handle its own events briefly.
 */
#include "WaylandKeyboard.h"

#include "WaylandConnection.h"
#include "platform/RequestWait.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

namespace rovan {

namespace {

// Bounds both opening the connection and the round trip after the keyboard is created.
constexpr int kConnectMs = 2000;
// The compositor has this long to take the keys...
constexpr int kDeliverMs = 1000;
// ...and the program's own events (a target asking for the clipboard) are
// then handled this long.
constexpr int kProcessedSettleMs = 60;

constexpr quint32 kKeymapFormatXkbV1 = 1; // wl_keyboard.keymap_format.xkb_v1
constexpr quint32 kPressed = 1;
constexpr quint32 kReleased = 0;

// An anonymous file holding the keymap, as the protocol passes it.
int keymapFile(const QByteArray &text)
{
    // MFD_CLOEXEC keeps the descriptor out of child processes; the name only labels the file.
    const int fd = memfd_create("rovan-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    qsizetype written = 0;
    while (written < text.size()) {
        // write may take less than asked, so the loop resumes at the offset. An error or a
        // zero-byte write closes the file and reports -1.
        const ssize_t n = write(fd, text.constData() + written, size_t(text.size() - written));
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += n;
    }
    return fd;
}

} // namespace

// The clock starts with the object, so key timestamps are milliseconds since construction,
// truncated to 32 bits.
WaylandKeyboard::WaylandKeyboard() : m_connection(std::make_unique<WaylandConnection>())
{
    m_clock.start();
}

// Destroys the proxies in reverse order of creation, then flushes so the destroy requests are sent
// before m_connection is torn down after this body.
WaylandKeyboard::~WaylandKeyboard()
{
    if (m_keyboard)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_manager)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_manager));
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (!m_connection->broken())
        m_connection->flush();
}

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::connect()
{
    // Each failed step returns nullptr, and the unique_ptr's destructor then releases whatever was
    // already bound.
    std::unique_ptr<WaylandKeyboard> keyboard(new WaylandKeyboard);
    WaylandConnection &connection = *keyboard->m_connection;
    if (!connection.open(kConnectMs))
        return nullptr;
    const WaylandConnection::Global *manager = connection.global("zwp_virtual_keyboard_manager_v1");
    const WaylandConnection::Global *seat = connection.global("wl_seat");
    if (!manager || !seat)
        return nullptr;
    keyboard->m_seat = static_cast<wl_seat *>(
        wl_registry_bind(connection.registry(), seat->name, &wl_seat_interface, 1));
    keyboard->m_manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
        wl_registry_bind(connection.registry(), manager->name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    keyboard->m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard->m_manager,
                                                                                  keyboard->m_seat);
    // A compositor that refuses this client its keyboard ends the connection.
    if (!connection.roundTrip(kConnectMs))
        return nullptr;
    // From here the event loop reads events, so a later failure shows up as broken() at the next
    // send.
    connection.watch();
    return keyboard;
}

// Keeps the current keymap when it already holds every name, so repeated sends of the same
// characters upload nothing. Otherwise the keymap is replaced by exactly these names, which
// renumbers every key.
bool WaylandKeyboard::useKeymapFor(const QStringList &names)
{
    if (!m_keymap.isEmpty() && m_keymap.holds(names))
        return true;
    m_keymap.assign(names);
    const QByteArray text = m_keymap.text();
    const int fd = keymapFile(text);
    if (fd < 0)
        return false;
    zwp_virtual_keyboard_v1_keymap(m_keyboard, kKeymapFormatXkbV1, fd, quint32(text.size()));
    close(fd); // the request carries its own copy of the descriptor
    return true;
}

void WaylandKeyboard::press(int keyCode, quint32 modifiers)
{
    const auto now = [this] { return quint32(m_clock.elapsed()); };
    // Modifiers are set as depressed before the press and cleared after the release, so each
    // stroke carries only its own; a stroke without modifiers sends no modifiers request.
    if (modifiers)
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, modifiers, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, now(), quint32(keyCode), kPressed);
    zwp_virtual_keyboard_v1_key(m_keyboard, now(), quint32(keyCode), kReleased);
    if (modifiers)
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
}

// Types nothing at all if any stroke lacks a keysym name. Example of splitting: with 300 strokes
// using 250 distinct characters, the first part runs until the 245th distinct name appears, gets
// its own keymap and is typed; the rest starts a new keymap.
bool WaylandKeyboard::send(const QList<KeyStroke> &keys, bool waitUntilProcessed)
{
    if (m_connection->broken())
        return false;
    QStringList names;
    names.reserve(keys.size());
    for (const KeyStroke &key : keys) {
        const QString name = WaylandKeymap::keysymName(key);
        if (name.isEmpty())
            return false;
        names.append(name);
    }
    // Parts of at most one keymap's worth of distinct keysyms each.
    qsizetype start = 0;
    while (start < keys.size()) {
        QStringList distinct;
        qsizetype end = start;
        for (; end < keys.size(); ++end) {
            // A name already in this part never ends it; only a new name beyond kMaxKeys does.
            if (!distinct.contains(names[end])) {
                if (distinct.size() == WaylandKeymap::kMaxKeys)
                    break;
                distinct.append(names[end]);
            }
        }
        if (!useKeymapFor(distinct))
            return false;
        for (qsizetype i = start; i < end; ++i) {
            const KeyStroke &key = keys[i];
            const quint32 modifiers = (key.shift ? WaylandKeymap::kShiftMask : 0)
                | (key.ctrl ? WaylandKeymap::kControlMask : 0) | (key.alt ? WaylandKeymap::kAltMask : 0);
            press(m_keymap.keyCode(names[i]), modifiers);
        }
        // Sends each part's requests as soon as they are queued.
        m_connection->flush();
        start = end;
    }
    // Without waiting, success means only that the connection has not broken; the keys may not
    // have arrived yet.
    if (!waitUntilProcessed)
        return !m_connection->broken();
    const bool delivered = m_connection->roundTrip(kDeliverMs);
    // Runs whether or not the round trip succeeded; the result reflects only delivery.
    waitProcessing(kProcessedSettleMs);
    return delivered;
}

} // namespace rovan
