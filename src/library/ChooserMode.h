#pragma once

#include "store/Catalogue.h"

#include <QString>

namespace rovan {

// What the chooser window lists and what a choice changes: the library or
// the group of the right group column or of the centre (second) group column.
enum class ChooserMode { RightLibrary = 1, RightGroup = 2, CentreLibrary = 5, CentreGroup = 6 };

// The help line's subjects: a named entry's name, a named entry's number,
// and a blank entry.
enum class HelpKey { Item, Hot, Blank };

bool isLibraryMode(ChooserMode mode);
// The group column whose library or group the mode chooses.
GroupColumn chooserColumn(ChooserMode mode);
// Appended to the program title.
QString chooserTitleSuffix(ChooserMode mode);
HelpKey helpKeyFor(bool named, bool onNumber);
QString helpLine(ChooserMode mode, HelpKey key);

} // namespace rovan
