#pragma once

#include "WaylandKeymap.h"
#include "platform/Keyboard.h"

#include <QElapsedTimer>

#include <memory>

struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace rovan {

class WaylandConnection;

// Types through a virtual keyboard of the compositor's (the virtual-keyboard
// protocol), on a connection of its own. The keyboard carries a keymap of
// its own with a key for each keysym typed, so every character types as it
// is, whatever the user's layout; the keys go to the window that has the
// keyboard focus. The user's own held modifiers belong to another keyboard
// and do not mix in.
class WaylandKeyboard : public Keyboard
{
public:
    // Connects; nullptr when the compositor offers no virtual keyboards.
    static std::unique_ptr<WaylandKeyboard> connect();
    ~WaylandKeyboard() override;

    bool send(const QList<KeyStroke> &keys, bool waitUntilProcessed) override;

private:
    WaylandKeyboard();
    bool useKeymapFor(const QStringList &names);
    void press(int keyCode, quint32 modifiers);

    std::unique_ptr<WaylandConnection> m_connection;
    wl_seat *m_seat = nullptr;
    zwp_virtual_keyboard_manager_v1 *m_manager = nullptr;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    WaylandKeymap m_keymap;
    QElapsedTimer m_clock;
};

} // namespace rovan
