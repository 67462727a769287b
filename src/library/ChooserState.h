#pragma once

#include "library/ChooserMode.h"
#include "store/Catalogue.h"

#include <QList>
#include <QString>

#include <optional>

namespace rovan {

// The chooser window's state while it is open: its 100 entries, the current,
// chosen, hovered and pointed entries and the typed number. Set up anew each
// time the window opens.
class ChooserState
{
public:
    ChooserState(int currentEntry, const QList<CatalogueEntry> &entries);

    const QList<CatalogueEntry> &entries() const { return m_entries; }
    const CatalogueEntry &entry(int n) const { return m_entries.at(n); }
    bool isNamed(int n) const { return !m_entries.at(n).name.isEmpty(); }

    // The entry the column shows now; its number is drawn in the highlight colours.
    int currentEntry() const { return m_current; }
    // What closing the window applies: the current entry unless another was chosen.
    int chosenEntry() const { return m_chosen; }
    void choose(int n) { m_chosen = n; }

    // The typed number: one or two digits; a third starts a new number, and
    // "1", "0", "0" gives 100. The pointed entry is the number minus one; "0"
    // alone points back at the current entry and hides the pointer mark.
    void typeDigit(int digit);
    int pointedEntry() const { return m_pointed; }
    bool pointerVisible() const { return m_pointerVisible; }
    // Enter: chooses the pointed entry. True when the window is to close.
    bool enter();

    // The entry drawn in the highlight colours under the mouse, -1 for none.
    int hoveredEntry() const { return m_hovered; }
    void setHovered(int n) { m_hovered = n; }
    // The help line's key for a pointer over entry n; nothing when the line
    // already shows it.
    std::optional<HelpKey> takeHelpKey(int n, bool onNumber);

    // A press moved over a blank entry: its release chooses nothing.
    bool ignoreNextRelease = false;

    // The editor's result for entry n. A name cleared in the editor becomes
    // "Untitled"; bold and italic are stored as -1 when set, as the label
    // reports them.
    void applyEdit(int n, const QString &name, const HighlightRecord &record);
    // The target takes the source's name and highlight and the source becomes
    // blank; the current and chosen entries follow the move.
    void moveEntry(int source, int target);

private:
    QList<CatalogueEntry> m_entries;
    int m_current;
    int m_chosen;
    int m_pointed;
    bool m_pointerVisible = true;
    // Two characters: the first digit typed starts a new number.
    QString m_typed = QStringLiteral("  ");
    int m_hovered = -1;
    std::optional<HelpKey> m_lastHelpKey;
};

} // namespace rovan
