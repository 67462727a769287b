#pragma once

#include <QList>
#include <QString>

namespace rovan {

// One key to type, with the modifiers held around it. A named key ("Return",
// "Tab", "Home", "F9", ...) uses the X keysym name; otherwise the character
// is typed.
struct KeyStroke {
    QString keyName;
    QChar character;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const KeyStroke &) const = default;
};

struct ParsedKeystrokes {
    QList<KeyStroke> keys;
    bool ok = true; // false when an unknown key name or an open brace was met (and skipped)
};

// Parses the keystroke notation: "+" holds Shift, "^" Ctrl and "%" Alt for the
// next key; "{NAME}" is a named key (ENTER, TAB, HOME, END, BACKSPACE, INSERT,
// DELETE, ESC, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, F1..F24); a single character
// in braces types that character ("{+}", "{v}"); a carriage return is Enter;
// every other character types itself.
ParsedKeystrokes parseKeystrokes(const QString &notation);

} // namespace rovan
