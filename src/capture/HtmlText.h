#pragma once

#include <QByteArray>
#include <QString>

namespace rovan {

// The text a reader sees in an HTML clip (the "HTML Format" record: the
// fragment between its markers, or the whole page when there are none):
// tags left out, a line break for each break, paragraph, heading, list item
// and table row, character references decoded, runs of blanks folded. For
// naming and previewing a clip that came without a text of its own.
QString htmlText(const QByteArray &htmlFormat);

} // namespace rovan
