#pragma once

#include "platform/Keyboard.h"

#include <QList>
#include <QSet>
#include <QTimer>

typedef struct _XDisplay Display;

namespace rovan {

// Keys typed with the XTest extension. A character the keymap lacks is
// typed through a free keycode lent to it; lent keycodes are taken back a
// while later, once the receiving application has surely read the new
// mapping (taken back at once, a busy application reads the old one).
class X11Keyboard : public Keyboard
{
public:
    explicit X11Keyboard(Display *display);
    ~X11Keyboard() override;
    bool send(const QList<KeyStroke> &keys, bool waitUntilProcessed) override;
    QChar latinCharacterOfKey(quint32 nativeScanCode) override;

private:
    // Presses or releases a key; a press of a key released since the last
    // hold-back is held back a moment by the server.
    void fakeKey(unsigned int code, bool press);
    void releaseHeldModifiers();
    bool typeKey(const KeyStroke &key);
    unsigned long spareKeycode();
    unsigned long lendKeycode(unsigned long keysym);
    void takeBackLentKeycodes();

    Display *m_display;
    QList<unsigned long> m_lent;
    QSet<unsigned int> m_released;
    QTimer m_takeBack;
};

} // namespace rovan
