#pragma once

#include "KeyStroke.h"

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
};

} // namespace rovan
