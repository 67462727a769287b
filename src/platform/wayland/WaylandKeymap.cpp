/*
 * Builds the XKB keymap for the virtual keyboard. Each keysym name gets keycode 9 plus its index.
 * Three keycodes after the last possible name key carry Shift_L, Control_L and Alt_L, mapped to
 * Shift, Control and Mod1. keysymName turns a keystroke into the name the keymap uses, and keyCode
 * gives the evdev code that key events send for a name in the current map.
 */
#include "WaylandKeymap.h"

#include <QRegularExpression>

namespace rovan {

namespace {

constexpr int kFirstKeycode = 9; // XKB keycodes start at 8; 8 is evdev's 0

} // namespace

QString WaylandKeymap::keysymName(const KeyStroke &stroke)
{
    if (!stroke.keyName.isEmpty()) {
        // The name goes into the keymap text: only a plain identifier may.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
        // A name that fails the pattern yields empty, and WaylandKeyboard::send then refuses the
        // whole sequence.
        return identifier.match(stroke.keyName).hasMatch() ? stroke.keyName : QString();
    }
    // One UTF-16 unit: for example, é (0xe9) gives U00E9 and A (0x41) gives U0041, the hex padded
    // to four digits and upper-cased.
    const char16_t code = stroke.character.unicode();
    if (code == '\n')
        return QStringLiteral("Linefeed");
    if (code == '\t')
        return QStringLiteral("Tab");
    // Control characters and lone surrogate halves type nothing.
    if (code < 0x20 || (code >= 0x7f && code < 0xa0) || stroke.character.isSurrogate())
        return {};
    return QStringLiteral("U%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

bool WaylandKeymap::holds(const QStringList &names) const
{
    for (const QString &name : names) {
        if (!m_names.contains(name))
            return false;
    }
    return true;
}

void WaylandKeymap::assign(const QStringList &names)
{
    // Names beyond kMaxKeys are dropped, and keyCode then returns -1 for them.
    m_names = names.mid(0, kMaxKeys);
}

int WaylandKeymap::keyCode(const QString &name) const
{
    const qsizetype index = m_names.indexOf(name);
    // Example: the first name has keycode 9, so its evdev code is 0 + 9 - 8 = 1.
    return index < 0 ? -1 : int(index) + kFirstKeycode - 8;
}

QByteArray WaylandKeymap::text() const
{
    // The key types and the modifier interpretations come from the standard
    // "complete" sets the compositor has; every key is one level, its keysym.
    QByteArray keycodes;
    QByteArray symbols;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QByteArray code = QByteArray::number(kFirstKeycode + i);
        keycodes += "    <K" + code + "> = " + code + ";\n";
        // Names are either plain identifiers or U and hex digits, so the Latin-1 conversion loses
        // nothing.
        symbols += "    key <K" + code + "> { [ " + m_names[i].toLatin1() + " ] };\n";
    }
    // With kMaxKeys 244, name keys may use 9 to 252, and the modifier keys always take 253, 254
    // and 255 whatever the number of names, so maximum is always 255.
    const int last = kFirstKeycode + kMaxKeys - 1 + 3;
    return "xkb_keymap {\n"
           "  xkb_keycodes \"rovan\" {\n"
           "    minimum = 8;\n"
           "    maximum = " + QByteArray::number(last) + ";\n"
           + keycodes +
           "    <LFSH> = " + QByteArray::number(last - 2) + ";\n"
           "    <LCTL> = " + QByteArray::number(last - 1) + ";\n"
           "    <LALT> = " + QByteArray::number(last) + ";\n"
           "  };\n"
           "  xkb_types \"rovan\" { include \"complete\" };\n"
           "  xkb_compatibility \"rovan\" { include \"complete\" };\n"
           "  xkb_symbols \"rovan\" {\n"
           + symbols +
           "    key <LFSH> { [ Shift_L ] };\n"
           "    key <LCTL> { [ Control_L ] };\n"
           "    key <LALT> { [ Alt_L ] };\n"
           "    modifier_map Shift { <LFSH> };\n"
           "    modifier_map Control { <LCTL> };\n"
           "    modifier_map Mod1 { <LALT> };\n"
           "  };\n"
           "};\n"
        + QByteArray(1, '\0');
}

} // namespace rovan
