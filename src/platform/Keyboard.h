#pragma once

#include "KeyStroke.h"

#include <QChar>
#include <QList>

namespace rovan {

// Typing into the window that has the keyboard focus.
class Keyboard
{
public:
    Keyboard() = default;
    virtual ~Keyboard() = default;
    Keyboard(const Keyboard &) = delete;
    Keyboard &operator=(const Keyboard &) = delete;

    // Types the keys, first letting go of modifiers the user still holds.
    // With waitUntilProcessed it returns once the keys are delivered and the
    // program's own events are handled (the target may be asking this very
    // program for the clipboard), after a short settle; every wait is bounded.
    // False when the keys could not be sent.
    virtual bool send(const QList<KeyStroke> &keys, bool waitUntilProcessed) = 0;

    // The Latin letter (upper case) or digit that a physical key carries on
    // any of its levels or layouts, for keys named by position whatever the
    // layout (the A key of a Cyrillic keyboard, the 1 key of a French one);
    // a null character when it carries none.
    virtual QChar latinCharacterOfKey(quint32 /*nativeScanCode*/) { return {}; }
};

} // namespace rovan
