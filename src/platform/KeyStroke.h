#pragma once

#include <QChar>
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

} // namespace rovan
