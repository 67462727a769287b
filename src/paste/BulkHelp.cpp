/*
 * Passes bulk paste help keys to a help routine and keeps the title and text it last returned.
 */
#include "BulkHelp.h"

#include "help/HelpTables.h"

namespace rovan {

BulkHelp::BulkHelp() : m_routine([](const QString &key, int) { return bulkPasteHelp(key); })
{}

bool BulkHelp::show(const QString &key)
{
    const std::optional<HelpText> help = m_routine.show(key);
    if (!help)
        return false;
    m_shown = *help;
    return true;
}

} // namespace rovan
