#pragma once

#include <QColor>
#include <QPalette>

namespace rovan {

// The system colours the program names: the selection's back and text colours.
inline constexpr quint32 kHighlightColour = 0x8000000D;
inline constexpr quint32 kHighlightTextColour = 0x8000000E;

// A stored colour (&H00BBGGRR) as a QColor; values with the top bit set name
// system colours: the highlight colours, otherwise the button face.
inline QColor storedColour(quint32 value, const QPalette &palette)
{
    if (value == kHighlightColour)
        return palette.color(QPalette::Highlight);
    if (value == kHighlightTextColour)
        return palette.color(QPalette::HighlightedText);
    if (value & 0x80000000u)
        return palette.color(QPalette::Button);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace rovan
