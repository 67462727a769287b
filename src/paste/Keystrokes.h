#pragma once

#include "platform/KeyStroke.h"

#include <QList>
#include <QString>

namespace rovan {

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
