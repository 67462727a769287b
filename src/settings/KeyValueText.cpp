/*
 * Keeps a settings text as its lines, which are its only state, once parse() has checked that each
 * is blank, a comment, a group header or a name line. value() and setValue() split a key at its
 * last slash and scan the lines through find(), which tracks the group each line falls under.
 * toBytes() ends every line with a newline, so only lines that setValue() writes differ from those
 * read.
 */
#include "KeyValueText.h"

#include <QStringDecoder>

namespace rovan {

namespace {

constexpr auto kGeneralGroup = "General";

bool isBlankOrComment(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The group a "[Group]" line opens; nothing for another line.
std::optional<QString> groupOf(const QString &trimmed)
{
    // Under three characters no group fits: "[]" is neither a group nor a name line, so parse()
    // refuses it, while "[ ]" opens a group with an empty name.
    if (trimmed.size() < 3 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The name of a "Name=value" line; empty for another line.
QString nameOf(const QString &trimmed)
{
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // Zero rules out a line starting with "=", which has no name; "a = 1" names "a".
    return equals > 0 ? trimmed.left(equals).trimmed() : QString();
}

std::pair<QString, QString> splitKey(const QString &key)
{
    // The last slash splits, so "A/B/C" is name "C" in group "A/B".
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QLatin1String(kGeneralGroup), key};
    return {key.left(slash), key.mid(slash + 1)};
}

} // namespace

std::optional<KeyValueText> KeyValueText::parse(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    KeyValueText parsed;
    parsed.m_lines = text.split(QLatin1Char('\n'));
    // The line break after the last line ends it; it starts no line of its own.
    if (parsed.m_lines.size() > 1 && parsed.m_lines.last().isEmpty())
        parsed.m_lines.removeLast();
    // Empty bytes or a lone line break leave one empty line here; such a text has no lines, and
    // toBytes() gives nothing.
    if (parsed.m_lines == QStringList{QString()})
        parsed.m_lines.clear();
    for (QString &line : parsed.m_lines) {
        // CRLF lines are read, and they are written back ending in a bare newline.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (!isBlankOrComment(trimmed) && !groupOf(trimmed) && nameOf(trimmed).isEmpty())
            return std::nullopt;
    }
    return parsed;
}

KeyValueText::Found KeyValueText::find(const QString &group, const QString &name) const
{
    Found found;
    QString current = QLatin1String(kGeneralGroup);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString trimmed = m_lines[i].trimmed();
        if (const std::optional<QString> opened = groupOf(trimmed)) {
            current = *opened;
            // A header alone sets the end to the line after it, so a key added to an empty group
            // goes right under it; later headers of the same group leave it.
            if (current == group && found.groupEnd < 0)
                found.groupEnd = i + 1;
            continue;
        }
        if (current != group || isBlankOrComment(trimmed))
            continue;
        // Blank and comment lines are skipped, so a new key goes after the group's last key line;
        // the last line with the name wins.
        found.groupEnd = i + 1;
        if (nameOf(trimmed) == name)
            found.line = i;
    }
    return found;
}

std::optional<QString> KeyValueText::value(const QString &key) const
{
    const auto [group, name] = splitKey(key);
    const Found found = find(group, name);
    if (found.line < 0)
        return std::nullopt;
    const QString &line = m_lines[found.line];
    // Only the first "=" splits, so "a = b=c" gives "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void KeyValueText::setValue(const QString &key, const QString &value)
{
    const auto [group, name] = splitKey(key);
    const QString line = name + QLatin1Char('=') + value;
    const Found found = find(group, name);
    if (found.line >= 0) {
        m_lines[found.line] = line;
    } else if (found.groupEnd >= 0) {
        m_lines.insert(found.groupEnd, line);
    } else {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + group + QLatin1Char(']'));
        m_lines.append(line);
    }
}

QByteArray KeyValueText::toBytes() const
{
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

} // namespace rovan
