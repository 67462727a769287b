/*
 * Turns the keystroke notation into a list of KeyStroke entries. Modifier prefixes collect on a
 * pending stroke, which is completed and appended by each typed character, carriage return or
 * braced name. An unknown braced name or an unclosed brace clears ok, and an unclosed brace also
 * ends parsing.
 */
#include "Keystrokes.h"

#include <QHash>

namespace rovan {

namespace {

QString namedKey(const QString &name)
{
    static const QHash<QString, QString> kNames{
        {"ENTER", "Return"},        {"TAB", "Tab"},       {"HOME", "Home"},      {"END", "End"},
        {"BACKSPACE", "BackSpace"}, {"BS", "BackSpace"},  {"BKSP", "BackSpace"}, {"INSERT", "Insert"},
        {"INS", "Insert"},          {"DELETE", "Delete"}, {"DEL", "Delete"},     {"ESC", "Escape"},
        {"ESCAPE", "Escape"},       {"UP", "Up"},         {"DOWN", "Down"},      {"LEFT", "Left"},
        {"RIGHT", "Right"},         {"PGUP", "Prior"},    {"PGDN", "Next"},
    };
    const QString upper = name.toUpper();
    if (const auto found = kNames.constFind(upper); found != kNames.constEnd())
        return *found;
    // F followed by 1 to 24 is accepted, e.g. "f12" gives "F12", while "F0" or "F25" give nothing.
    if (upper.startsWith(QLatin1Char('F'))) {
        bool ok = false;
        const int number = upper.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= 24)
            return QStringLiteral("F%1").arg(number);
    }
    return {};
}

} // namespace

ParsedKeystrokes parseKeystrokes(const QString &notation)
{
    ParsedKeystrokes parsed;
    KeyStroke pending;
    // Appends the pending stroke with its modifiers, then clears them, so each prefix applies to
    // one key only.
    auto emitKey = [&](const QString &name, QChar character) {
        pending.keyName = name;
        pending.character = character;
        parsed.keys.append(pending);
        pending = KeyStroke();
    };
    for (qsizetype i = 0; i < notation.size(); ++i) {
        const QChar c = notation.at(i);
        if (c == QLatin1Char('+')) {
            pending.shift = true;
        } else if (c == QLatin1Char('^')) {
            pending.ctrl = true;
        } else if (c == QLatin1Char('%')) {
            pending.alt = true;
        } else if (c == QLatin1Char('\r')) {
            emitKey(QStringLiteral("Return"), {});
        } else if (c == QLatin1Char('{')) {
            // "{}}" types a closing brace: the name may begin with one.
            const qsizetype close = notation.indexOf(QLatin1Char('}'), i + 2);
            // Because the search starts two places on, "{}" with nothing after it counts as
            // unclosed.
            if (close < 0) {
                parsed.ok = false;
                break;
            }
            const QString inside = notation.mid(i + 1, close - i - 1);
            i = close;
            if (inside.size() == 1) {
                emitKey({}, inside.at(0));
            } else if (const QString name = namedKey(inside); !name.isEmpty()) {
                emitKey(name, {});
            } else {
                parsed.ok = false;
                // Modifiers held before an unknown name are dropped rather than carried to the
                // next key, e.g. "+{FOO}a" types a plain a.
                pending = KeyStroke();
            }
        } else {
            emitKey({}, c);
        }
    }
    return parsed;
}

} // namespace rovan
