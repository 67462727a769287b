#pragma once

#include "platform/Keyboard.h"

typedef struct _XDisplay Display;

namespace rovan {

// Keys typed with the XTest extension.
class X11Keyboard : public Keyboard
{
public:
    explicit X11Keyboard(Display *display) : m_display(display) {}
    bool send(const QList<KeyStroke> &keys, bool waitUntilProcessed) override;

private:
    void releaseHeldModifiers();
    bool typeKey(const KeyStroke &key);
    unsigned long spareKeycode();

    Display *m_display;
};

} // namespace rovan
