/*
 * Converts between ColumnKind and the FloatedColumn kept in WindowModeState, and picks where a
 * floating window opens. columnKindOf maps None, like any value it does not list, to Clipboard.
 */
#include "WindowModes.h"

namespace rovan {

FloatedColumn floatedColumnOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Clipboard: return FloatedColumn::Clipboard;
    case ColumnKind::Centre: return FloatedColumn::Centre;
    case ColumnKind::Group: return FloatedColumn::Group;
    case ColumnKind::Palette4: return FloatedColumn::Palette4;
    }
    // Reached only for a kind outside the enum.
    return FloatedColumn::None;
}

ColumnKind columnKindOf(FloatedColumn column)
{
    switch (column) {
    case FloatedColumn::Centre: return ColumnKind::Centre;
    case FloatedColumn::Group: return ColumnKind::Group;
    case FloatedColumn::Palette4: return ColumnKind::Palette4;
    default: return ColumnKind::Clipboard;
    }
}

QPoint floatingWindowPlace(const std::optional<QPoint> &left, QSize screen, QSize window)
{
    // A place lying exactly on the screen's edge is still kept, since the test uses <=.
    if (left && left->y() <= screen.height() && left->x() <= screen.width())
        return *left;
    // With a 24000 x 24000 screen and a 2772 x 9000 window, this gives (21228, 7500).
    return {screen.width() - window.width(), (screen.height() - window.height()) / 2};
}

} // namespace rovan
