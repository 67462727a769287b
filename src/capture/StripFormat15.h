#pragma once

#include <QByteArray>
#include <QString>

namespace rovan {

// The path list of a file-list record: the paths separated by CR LF, or "x"
// when the record cannot be read. "XP" and "98" read the older systems'
// layouts; any other code reads the DROPFILES record (offset, wide flag,
// zero-separated paths ending in an empty one) and gives UTF-8 text.
QByteArray StripFormat15(const QByteArray &data, const QString &osCode);

} // namespace rovan
