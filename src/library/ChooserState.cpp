/*
 * Holds the chooser window's entries and cursor numbers, and changes them in answer to typing,
 * Enter, editing and arranging; ChooserActions reads entries() and chosenEntry() back when it
 * arranges or applies the choice.
 */
#include "ChooserState.h"

#include "store/DescriptionFile.h"

namespace rovan {

ChooserState::ChooserState(int currentEntry, const QList<CatalogueEntry> &entries)
    : m_entries(entries), m_current(currentEntry), m_chosen(currentEntry), m_pointed(currentEntry)
{
    // Pads a short catalogue with default blank entries, so every number from 0 to
    // kCatalogueEntries - 1 has an entry.
    m_entries.resize(kCatalogueEntries);
    // The labels report a set flag as -1, and the catalogue is written from them.
    for (CatalogueEntry &entry : m_entries) {
        entry.highlight.bold = entry.highlight.bold ? -1 : 0;
        entry.highlight.italic = entry.highlight.italic ? -1 : 0;
    }
}

void ChooserState::typeDigit(int digit)
{
    const QChar d = QChar(u'0' + digit);
    // Typing 1, 0, 0: "1" points at 0, "10" at 9, and this third 0 gives "99", entry 99. Any other
    // third digit starts a new number, since m_typed then has two characters ("42" then "7" points
    // at 6).
    if (d == u'0' && m_typed == QLatin1String("10")) {
        m_typed = QStringLiteral("99");
        m_pointed = 99;
    } else {
        m_typed = m_typed.size() == 1 ? m_typed + d : QString(d);
        m_pointed = m_typed.toInt() - 1;
    }
    // "0" or "00" gives -1: the pointer mark hides and the pointed entry falls back to the current
    // one.
    m_pointerVisible = m_pointed >= 0;
    if (!m_pointerVisible)
        m_pointed = m_current;
}

bool ChooserState::enter()
{
    if (m_pointed < 0 || m_pointed >= kCatalogueEntries)
        return false;
    m_chosen = m_pointed;
    return true;
}

std::optional<HelpKey> ChooserState::takeHelpKey(int n, bool onNumber)
{
    const HelpKey key = helpKeyFor(isNamed(n), onNumber);
    if (m_lastHelpKey == key)
        return std::nullopt;
    m_lastHelpKey = key;
    return key;
}

void ChooserState::applyEdit(int n, const QString &name, const HighlightRecord &record)
{
    CatalogueEntry &entry = m_entries[n];
    const bool wasNamed = !entry.name.isEmpty();
    entry.name = name;
    // A blank entry left blank stays blank; only a named entry gets the untitled name.
    if (entry.name.isEmpty() && wasNamed)
        entry.name = QLatin1String(kUntitled);
    entry.highlight.bold = record.bold ? -1 : 0;
    entry.highlight.italic = record.italic ? -1 : 0;
    entry.highlight.backColour = record.backColour;
}

void ChooserState::moveEntry(int source, int target)
{
    m_entries[target] = m_entries.at(source);
    m_entries[source] = CatalogueEntry{};
    // The pointed entry follows the move as well, so Enter after an arrange chooses the moved
    // entry.
    for (int *n : {&m_current, &m_chosen, &m_pointed}) {
        if (*n == source)
            *n = target;
    }
}

} // namespace rovan
