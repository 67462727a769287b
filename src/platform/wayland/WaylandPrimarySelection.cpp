/*
 * Passes each primary-selection call on to the shared WaylandClipboard, which watches, reads and
 * applies the exclusions for the primary selection.
 */
#include "WaylandPrimarySelection.h"

#include "WaylandClipboard.h"

namespace rovan {

bool WaylandPrimarySelection::watchChanges(std::function<void()> onChange)
{
    return m_clipboard.watchPrimary(std::move(onChange));
}

ClipboardContent WaylandPrimarySelection::readText()
{
    return m_clipboard.readPrimaryText();
}

void WaylandPrimarySelection::setExcludedApplications(const QStringList &names)
{
    m_clipboard.setPrimaryExcluded(names);
}

} // namespace rovan
