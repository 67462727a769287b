#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace rovan {

// The text of a key = value settings file, as a person may read and edit it:
// "[Group]" lines, "Name=value" lines, comments (";" or "#") and blank lines.
// A key is "Group/Name"; names before the first group belong to "General".
// Lines that no change touches are written back as they were read, so keys
// this program does not know and a person's comments stay.
class KeyValueText
{
public:
    // Nothing when the bytes are no such text: a line of another kind, a
    // zero byte or bytes that are not UTF-8.
    static std::optional<KeyValueText> parse(const QByteArray &bytes);

    // The value of the key's last line (a later line overrides an earlier
    // one), without the blanks around it; nothing when no line names it.
    std::optional<QString> value(const QString &key) const;
    // Replaces the value in the key's last line, or adds the line at the end
    // of its group (the group is added at the end when it is missing).
    void setValue(const QString &key, const QString &value);

    QByteArray toBytes() const;

private:
    struct Found {
        qsizetype line = -1;
        qsizetype groupEnd = -1; // the line after the group's last key line
    };
    Found find(const QString &group, const QString &name) const;

    QStringList m_lines;
};

} // namespace rovan
