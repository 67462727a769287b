#pragma once

#include <QColor>
#include <QPalette>

namespace rovan {

// A stored colour (&H00BBGGRR) as a QColor; values with the top bit set name
// system colours, of which the program uses the button face.
inline QColor storedColour(quint32 value, const QPalette &palette)
{
    if (value & 0x80000000u)
        return palette.color(QPalette::Button);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace rovan
