#pragma once

#include "platform/KeyStroke.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rovan {

// The keymap a virtual keyboard types through: one key for each keysym the
// keystrokes need, so any character can be typed whatever the user's own
// layout, and the real modifiers Shift, Control and Mod1 (Alt).
class WaylandKeymap
{
public:
    // Modifier masks in this keymap.
    static constexpr quint32 kShiftMask = 1u << 0;
    static constexpr quint32 kControlMask = 1u << 2;
    static constexpr quint32 kAltMask = 1u << 3;
    // More keys than this do not fit one keymap (keycodes 9 to 255, the
    // range every client reads, with the three modifier keys): a longer run
    // of distinct keysyms is typed in parts.
    static constexpr int kMaxKeys = 244;

    // The keysym name a keystroke types: its key name, or "U" and the code
    // of its character (a line feed and a tab as their keys); empty when the
    // stroke names no key or a name that is not a keysym's.
    static QString keysymName(const KeyStroke &stroke);

    // Whether every name is already a key of this keymap.
    bool holds(const QStringList &names) const;
    // Makes the keymap the keys for these names (at most kMaxKeys).
    void assign(const QStringList &names);
    // The evdev key code (keycode - 8) of a name in it, or -1.
    int keyCode(const QString &name) const;
    // The keymap in the XKB text format, ended by a NUL as the protocol wants.
    QByteArray text() const;
    bool isEmpty() const { return m_names.isEmpty(); }

private:
    QStringList m_names;
};

} // namespace rovan
