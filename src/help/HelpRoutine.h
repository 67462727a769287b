#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace rovan {

// A help area's title line and the text below it.
struct HelpText {
    QString title;
    QString text;
    bool operator==(const HelpText &) const = default;
};

// Finds the help for a key (and an index: a slot or button number where the
// key names an array of controls); none for a key it does not know.
using HelpLookup = std::function<std::optional<HelpText>(const QString &key, int index)>;

// The help routine of one window: it remembers the key (and index) it was
// given last, and says what to show only when the pointer reaches another
// control that has help.
class HelpRoutine
{
public:
    explicit HelpRoutine(HelpLookup lookup) : m_lookup(std::move(lookup)) {}

    // The help to show for the control with key and index; none when the
    // same key and index came last or the key is unknown (it is remembered
    // all the same, so moving on over that control changes nothing).
    std::optional<HelpText> show(const QString &key, int index = 0);
    // Forgets the last key, as the window opens.
    void reset();

private:
    HelpLookup m_lookup;
    std::optional<std::pair<QString, int>> m_last;
};

} // namespace rovan
