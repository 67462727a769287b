/*
 * Maps a chooser mode to what it works on and what it shows: whether it lists libraries or groups,
 * which group column it serves, its title suffix and its help line for each key. helpKeyFor picks
 * that key from two facts: whether the entry under the pointer has a name, and whether the pointer
 * is on the entry's number.
 */
#include "ChooserMode.h"

namespace rovan {

bool isLibraryMode(ChooserMode mode)
{
    return mode == ChooserMode::RightLibrary || mode == ChooserMode::CentreLibrary;
}

GroupColumn chooserColumn(ChooserMode mode)
{
    // Only the two Right modes give the right column; CentreLibrary and CentreGroup both give
    // Centre.
    return mode == ChooserMode::RightLibrary || mode == ChooserMode::RightGroup ? GroupColumn::Right
                                                                                : GroupColumn::Centre;
}

QString chooserTitleSuffix(ChooserMode mode)
{
    switch (mode) {
    case ChooserMode::RightLibrary: return QStringLiteral(" - Selecting library for right column");
    case ChooserMode::RightGroup: return QStringLiteral(" - Selecting group for right column");
    case ChooserMode::CentreLibrary: return QStringLiteral(" - Selecting library for centre column");
    case ChooserMode::CentreGroup: return QStringLiteral(" - Selecting group for centre column");
    }
    return {};
}

HelpKey helpKeyFor(bool named, bool onNumber)
{
    // A blank entry gets the Blank line whether the pointer is on its name or on its number.
    if (!named)
        return HelpKey::Blank;
    return onNumber ? HelpKey::Hot : HelpKey::Item;
}

QString helpLine(ChooserMode mode, HelpKey key)
{
    // Each key returns inside this switch, so only group modes reach the second switch.
    if (isLibraryMode(mode)) {
        switch (key) {
        case HelpKey::Item:
            return QStringLiteral(" CLICK = Select library and show last used group. DRAG = Arrange");
        case HelpKey::Hot:
            return QStringLiteral(" CLICK = Select library and go directly to choose group window.");
        case HelpKey::Blank:
            return QStringLiteral(" CLICK names to select library showing last used group. CLICK numbers to "
                                  "select library and choose group.");
        }
    }
    switch (key) {
    case HelpKey::Item: return QStringLiteral(" CLICK = Select Group. DRAG = Arrange.");
    case HelpKey::Hot: return QStringLiteral(" CLICK = Select Group.");
    case HelpKey::Blank: return QStringLiteral(" CLICK names or numbers to select group.");
    }
    return {};
}

} // namespace rovan
