#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

namespace rovan {

// A place in the stored groups: library, group and slot.
struct SearchPosition {
    int library = 0;
    int group = 0;
    int slot = 0;
    bool operator==(const SearchPosition &) const = default;
};

// The place after a hit, where the next search goes on: the next slot, the
// next group after slot 29, the next library after group 99.
SearchPosition positionAfter(const SearchPosition &hit);

// The searched text prepared once: lower case, and for a text of plain ASCII
// (the common case) the bytes compared without decoding each file.
class SearchText
{
public:
    explicit SearchText(const QString &text);
    bool isEmpty() const { return m_lower.isEmpty(); }
    // Whether a description file's content holds the text: a picture
    // thumbnail and the placeholders of clips without text are searched by
    // their name only, everything else whole.
    bool matches(const QByteArray &description) const;

private:
    bool containsIn(const QByteArray &bytes) const;

    QString m_lower;
    QByteArray m_ascii; // lower-case ASCII, empty when the text is not ASCII
};

// Finds the first clip at or after a position whose description holds the
// text, going through libraries 0..99, their groups in use 0..99 and slots
// 0..29 of the data folder. Missing folders, groups not in use, and
// description files that are missing, unreadable or 50 bytes or shorter are
// passed over. Stops early, with nothing, when cancel becomes true.
std::optional<SearchPosition> findNextClip(const QString &dataFolder, const SearchText &text,
                                           SearchPosition from, const std::atomic_bool *cancel = nullptr);

} // namespace rovan
