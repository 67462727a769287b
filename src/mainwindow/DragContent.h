#pragma once

#include <QString>
#include <Qt>

class QMimeData;

namespace rovan {

// Clips larger than this go into other applications' drops without their
// content: reading them whole would hold up the start of the drag.
inline constexpr qint64 kDragContentLimit = 16 << 20;

// The data a drag of the columns carries: the private mark that makes it a
// drag of this window and, for another application that takes the drop, the
// clip's content (clipPath: its data file; empty for a whole column). A file
// clip offers its files as a file manager takes them (text/uri-list and the
// copied-files form) beside their paths as text; a text clip its text; a
// picture its image.
QMimeData *dragContent(const QString &clipPath);

// What a drag of this content lets the application that takes it do. A drag
// that carries files offers copying only: a file manager that is offered a
// move moves the user's own files out of their folder (or into its trash).
// The columns' own drops go by the mouse button, whatever is offered.
Qt::DropActions offeredDropActions(const QMimeData &content);

} // namespace rovan
