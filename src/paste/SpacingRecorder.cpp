#include "SpacingRecorder.h"

#include "paste/BulkSettings.h"

namespace rovan {

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kPound = 163;
constexpr char16_t kClosingBrace = '}';
// Characters with a meaning in the keystroke notation: typed in braces.
constexpr QStringView kNotationCharacters = u"%()+[]^{~";

bool isModifierKey(int qtKey)
{
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_AltGr || qtKey == Qt::Key_Meta;
}

// "Shift+", "Ctrl+", "Alt+" before the display entry, "+", "^", "%" before
// the keys; with all three the keys prefix reads "+%^".
void addModifiers(QString &display, QString &keys, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    QString shown;
    if (shift)
        shown += QStringLiteral("Shift+");
    if (ctrl)
        shown += QStringLiteral("Ctrl+");
    if (alt)
        shown += QStringLiteral("Alt+");
    QString prefix;
    if (shift)
        prefix += QLatin1Char('+');
    if (shift && ctrl && alt)
        prefix += QStringLiteral("%^");
    else {
        if (ctrl)
            prefix += QLatin1Char('^');
        if (alt)
            prefix += QLatin1Char('%');
    }
    display.prepend(shown);
    keys.prepend(prefix);
}

} // namespace

void SpacingRecorder::clear()
{
    m_keys.clear();
    m_display.clear();
    m_keysBytes = m_displayBytes = 0;
    m_character = 0;
    m_tabPending = false;
}

void SpacingRecorder::keyPressed(int qtKey, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) {
        m_tabPending = true;
        return;
    }
    // With Ctrl or Alt held a key is a command, recorded by its name and
    // modifiers, whatever character the keyboard layout gives it.
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    m_character = !command && text.size() == 1 ? text.at(0).unicode() : 0;
}

SpacingRecorder::Entry SpacingRecorder::characterEntry(char16_t character, bool *withModifiers) const
{
    *withModifiers = false;
    if (character == kClosingBrace)
        return {};
    const QString typed(QChar{character});
    if (kNotationCharacters.contains(QChar{character}))
        return {typed, QLatin1Char('{') + typed + QLatin1Char('}')};
    if (character == kEnter) {
        *withModifiers = true;
        return {QStringLiteral("ENTER "), QStringLiteral("{ENTER}")};
    }
    if ((character >= 32 && character <= 126) || character == kPound) {
        // A first space would not show: it is named instead.
        const bool firstSpace = character == ' ' && m_keys.trimmed().isEmpty();
        return {firstSpace ? QStringLiteral("SPACE ") : typed, typed};
    }
    return {};
}

SpacingRecorder::Entry SpacingRecorder::namedKeyEntry(int qtKey)
{
    auto named = [](const char *name) {
        return Entry{QLatin1String(name) + QLatin1Char(' '),
                     QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}')};
    };
    switch (qtKey) {
    case Qt::Key_Tab: return named("TAB");
    case Qt::Key_Return:
    case Qt::Key_Enter: return named("ENTER");
    case Qt::Key_PageUp: return named("PGUP");
    case Qt::Key_PageDown: return named("PGDN");
    case Qt::Key_End: return named("END");
    case Qt::Key_Home: return named("HOME");
    case Qt::Key_Left: return named("LEFT");
    case Qt::Key_Up: return named("UP");
    case Qt::Key_Right: return named("RIGHT");
    case Qt::Key_Down: return named("DOWN");
    case Qt::Key_Insert: return named("INSERT");
    case Qt::Key_Delete: return named("DELETE");
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        const QString name = QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
        return {name + QLatin1Char(' '), QLatin1Char('{') + name + QLatin1Char('}')};
    }
    // A letter or digit key without its character (Ctrl or Alt held): shown
    // as the key's capital, typed as the unshifted key so that only the
    // recorded modifiers go with it.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ||
        qtKey == Qt::Key_Space) {
        const QChar key(qtKey);
        return {QString(key) + QLatin1Char(' '), QString(key.toLower())};
    }
    return {};
}

bool SpacingRecorder::append(const Entry &entry)
{
    if (entry.keys.isEmpty())
        return false;
    // Both texts are stored with 16-bit lengths: a key that would not fit is
    // not recorded.
    const qsizetype keysBytes = m_keysBytes + entry.keys.toUtf8().size();
    const qsizetype displayBytes = m_displayBytes + entry.display.toUtf8().size();
    if (keysBytes > kMaxBulkTextBytes || displayBytes > kMaxBulkTextBytes)
        return false;
    m_keys += entry.keys;
    m_display += entry.display;
    m_keysBytes = keysBytes;
    m_displayBytes = displayBytes;
    return true;
}

bool SpacingRecorder::keyReleased(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const char16_t character = m_character;
    if (isModifierKey(qtKey) && character == 0)
        return false;
    m_character = 0;
    Entry entry;
    bool withModifiers = true;
    if (m_tabPending) {
        m_tabPending = false;
        entry = namedKeyEntry(Qt::Key_Tab);
    } else if (character == kEnter || character >= ' ') {
        entry = characterEntry(character, &withModifiers);
    } else {
        entry = namedKeyEntry(qtKey); // no character, or a control character
    }
    if (withModifiers && !entry.keys.isEmpty())
        addModifiers(entry.display, entry.keys, modifiers);
    return append(entry);
}

} // namespace rovan
