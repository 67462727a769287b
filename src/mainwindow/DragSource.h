#pragma once

#include "mainwindow/ClipRef.h"
#include "mainwindow/ColumnModel.h"

#include <QPointF>

#include <optional>

namespace rovan {

// What is being dragged: one clip or a whole column of a column, a library
// (from "Delete Library"), or the Dial button.
enum class DragKind : qint16 {
    ClipboardClip = 1,
    GroupClip = 2,
    PaletteClip = 3,
    ClipboardColumn = 4,
    GroupColumnDrag = 5,
    PaletteColumn = 6,
    SecondGroupClip = 7,
    SecondGroupColumn = 8,
    RightLibrary = 10,
    CentreLibrary = 11,
    Palette4Clip = 12,
    Palette4Column = 13,
    DialButton = 44,
};

inline constexpr qint16 kNoCopyStop = 100;

// The drag record: the button held when the drag began (2 copies, any
// other moves), the press point, the kind and the dragged slot (-1 for a
// whole column).
struct DragSource {
    qint16 button = 1;
    QPointF start;
    DragKind kind = DragKind::ClipboardClip;
    qint16 slot = -1;
    // What was picked up: the clip (or the column) as it was when the drag began.
    ClipRef picked;

    bool copies() const { return button == 2; }
};

bool isSingleClip(DragKind kind);
bool isWholeColumn(DragKind kind);
// The column a clip or column drag comes from.
std::optional<ColumnKind> sourceColumnOf(DragKind kind);
// The drag kind of one clip, or of the whole column, of a column; the centre
// column is the palette or, in Two Groups mode, the second group.
DragKind clipDragKind(ColumnKind column, bool twoGroups);
DragKind columnDragKind(ColumnKind column, bool twoGroups);

// What a drop of a drag kind onto a column does.
enum class DropAction { Refused, Copy, CopyOrAskOverwrite };
// target: the column dropped on; twoGroups: the centre column shows a second
// group; sameGroup: both group columns show the same group of one library.
DropAction dropActionFor(DragKind kind, ColumnKind target, bool twoGroups, bool sameGroup);

} // namespace rovan
