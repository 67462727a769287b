#pragma once

#include <QString>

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

} // namespace rovan
