#pragma once

#include "library/ChooserMode.h"
#include "library/ChooserState.h"
#include "library/LibraryState.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"

namespace rovan {

// What the chooser window changes outside itself: it reads and rewrites the
// catalogue, moves libraries and groups on disk, and applies the chosen
// entry to the group column(s), the settings and the one-number files.
class ChooserActions
{
public:
    ChooserActions(ChooserMode mode, AppContext &context, ColumnState &columns);

    ChooserMode mode() const { return m_mode; }
    // The library or group the mode's column shows now.
    int currentEntry() const;
    // The 100 entries from the catalogue (created when missing).
    QList<CatalogueEntry> loadEntries();
    // Rewrites the catalogue from the entries.
    bool saveCatalogue(const QList<CatalogueEntry> &entries);

    // Moves entry source onto the free entry target: the library folder or
    // the group's files first, then the entries and the catalogue, then every
    // column or remembered group that showed the source follows. False, with
    // nothing changed, when the move is refused or fails.
    bool arrange(ChooserState &state, int source, int target);

    // Closing: the chosen entry becomes the column's library or group, with
    // its folder, name label, settings, one-number file, catalogue and a
    // reload of the column.
    void applyChoice(const ChooserState &state);

private:
    const GroupColumnState &ownColumn() const;
    void followLibraryMove(int source, int target);
    void followGroupMove(int source, int target);

    ChooserMode m_mode;
    AppContext &m_context;
    ColumnState &m_columns;
};

} // namespace rovan
