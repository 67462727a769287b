#include "X11Keyboard.h"

#include "platform/RequestWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// X headers last: they define macros (Status, Bool) that clash with Qt's.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace rovan {

namespace {

constexpr int kRemapSettleMs = 20; // a new mapping needs this before it is used...
constexpr int kLendMs = 2000;      // ...and is taken back this long after the last use
constexpr int kProcessedSettleMs = 60;
// Applications take a key's release followed by its press at the same server
// time for the key held down (auto-repeat), and some then drop that press: a
// doubled letter or a second Return would be lost. The server holds a key
// typed again after its release back this long, so its time differs.
constexpr unsigned long kSameKeyGapMs = 3;

const KeySym kModifierKeys[] = {XK_Shift_L, XK_Shift_R, XK_Control_L,       XK_Control_R,
                                XK_Alt_L,   XK_Alt_R,   XK_Meta_L,          XK_Meta_R,
                                XK_Super_L, XK_Super_R, XK_ISO_Level3_Shift};

KeySym keysymFor(const KeyStroke &key)
{
    if (!key.keyName.isEmpty())
        return XStringToKeysym(key.keyName.toLatin1().constData());
    const char16_t code = key.character.unicode();
    if (code == '\n')
        return XK_Linefeed;
    if (code == '\t')
        return XK_Tab;
    if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))
        return KeySym(code);
    return KeySym(0x01000000 | code);
}

} // namespace

void X11Keyboard::fakeKey(unsigned int code, bool press)
{
    unsigned long delay = 0;
    if (press && m_released.contains(code)) {
        delay = kSameKeyGapMs;
        // Every key released so far lies that far back once this one is typed.
        m_released.clear();
    }
    XTestFakeKeyEvent(m_display, code, press ? True : False, delay);
    if (!press)
        m_released.insert(code);
}

void X11Keyboard::releaseHeldModifiers()
{
    char keys[32];
    XQueryKeymap(m_display, keys);
    for (KeySym sym : kModifierKeys) {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code && (keys[code / 8] & (1 << (code % 8))))
            fakeKey(code, false);
    }
}

X11Keyboard::X11Keyboard(Display *display) : m_display(display)
{
    m_takeBack.setSingleShot(true);
    m_takeBack.setInterval(kLendMs);
    QObject::connect(&m_takeBack, &QTimer::timeout, [this] { takeBackLentKeycodes(); });
}

X11Keyboard::~X11Keyboard()
{
    takeBackLentKeycodes();
}

void X11Keyboard::takeBackLentKeycodes()
{
    KeySym none = NoSymbol;
    for (unsigned long code : std::as_const(m_lent))
        XChangeKeyboardMapping(m_display, int(code), 1, &none, 1);
    if (!m_lent.isEmpty())
        XFlush(m_display);
    m_lent.clear();
}

unsigned long X11Keyboard::lendKeycode(unsigned long keysym)
{
    unsigned long code = spareKeycode();
    if (!code && !m_lent.isEmpty()) {
        // Every free keycode is lent: take them back sooner.
        takeBackLentKeycodes();
        code = spareKeycode();
    }
    if (!code)
        return 0;
    KeySym sym = keysym;
    XChangeKeyboardMapping(m_display, int(code), 1, &sym, 1);
    XSync(m_display, False);
    m_lent.append(code);
    waitProcessing(kRemapSettleMs);
    return code;
}

unsigned long X11Keyboard::spareKeycode()
{
    int min = 0;
    int max = 0;
    XDisplayKeycodes(m_display, &min, &max);
    int perCode = 0;
    KeySym *map = XGetKeyboardMapping(m_display, KeyCode(min), max - min + 1, &perCode);
    unsigned long spare = 0;
    // From the top: the highest keycodes are the ones no keyboard has.
    for (int code = max; code >= min && !spare && map; --code) {
        bool empty = true;
        for (int j = 0; j < perCode && empty; ++j)
            empty = map[(code - min) * perCode + j] == NoSymbol;
        if (empty)
            spare = code;
    }
    if (map)
        XFree(map);
    return spare;
}

bool X11Keyboard::typeKey(const KeyStroke &key)
{
    KeySym sym = keysymFor(key);
    if (sym == NoSymbol)
        return false;
    KeyCode code = XKeysymToKeycode(m_display, sym);
    // Only the plain and the Shift level are typed as they are; a character
    // on a further level (AltGr) would come out as the key's base character.
    const bool plain = code && XkbKeycodeToKeysym(m_display, code, 0, 0) == sym;
    const bool needShift = code && !plain && XkbKeycodeToKeysym(m_display, code, 0, 1) == sym;
    if (!plain && !needShift) {
        // A character the keymap lacks: lend it a free keycode for a while.
        code = KeyCode(lendKeycode(sym));
        if (!code)
            return false;
    }
    QList<KeyCode> held;
    auto hold = [&](KeySym modifier) {
        const KeyCode modifierCode = XKeysymToKeycode(m_display, modifier);
        if (modifierCode) {
            fakeKey(modifierCode, true);
            held.append(modifierCode);
        }
    };
    if (key.ctrl)
        hold(XK_Control_L);
    if (key.alt)
        hold(XK_Alt_L);
    if (key.shift || needShift)
        hold(XK_Shift_L);
    fakeKey(code, true);
    fakeKey(code, false);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        fakeKey(*it, false);
    if (!m_lent.isEmpty())
        m_takeBack.start(); // counted from the last key typed
    return true;
}

bool X11Keyboard::send(const QList<KeyStroke> &keys, bool waitUntilProcessed)
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        return false;
    releaseHeldModifiers();
    bool typed = true;
    for (const KeyStroke &key : keys)
        typed = typeKey(key) && typed;
    XSync(m_display, False);
    if (waitUntilProcessed)
        waitProcessing(kProcessedSettleMs);
    return typed;
}

QChar X11Keyboard::latinCharacterOfKey(quint32 nativeScanCode)
{
    if (nativeScanCode < 8 || nativeScanCode > 255)
        return {};
    int perCode = 0;
    KeySym *syms = XGetKeyboardMapping(m_display, KeyCode(nativeScanCode), 1, &perCode);
    if (!syms)
        return {};
    QChar found;
    for (int i = 0; i < perCode && found.isNull(); ++i) {
        const KeySym sym = syms[i];
        if (sym >= XK_a && sym <= XK_z)
            found = QChar(char(sym - XK_a + 'A'));
        else if ((sym >= XK_A && sym <= XK_Z) || (sym >= XK_0 && sym <= XK_9))
            found = QChar(char(sym));
    }
    XFree(syms);
    return found;
}

} // namespace rovan
