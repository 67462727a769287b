/*
 * Remembers key and index before looking up, so any repeat, found or not, yields nothing until
 * reset.
 */
#include "HelpRoutine.h"

namespace rovan {

std::optional<HelpText> HelpRoutine::show(const QString &key, int index)
{
    if (m_last && m_last->first == key && m_last->second == index)
        return std::nullopt;
    m_last = std::pair{key, index};
    return m_lookup(key, index);
}

void HelpRoutine::reset()
{
    m_last.reset();
}

} // namespace rovan
