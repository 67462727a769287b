#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "settings/Startup.h"
#include "mainwindow/ClipRef.h"

#include <QObject>

#include <optional>

namespace rovan {

// The one owner of what each column shows. Every change of a column's
// library, group or palette goes through it, and so does the refill of the
// slots: it follows the store's change reports and refills every column
// that shows a location that changed. Nothing else edits what a column
// shows, and nothing else refreshes the columns.
class ColumnState : public QObject
{
    Q_OBJECT
public:
    ColumnState(AppContext &context, LibraryState &libraries, ColumnModel &model);

    const LibraryState &libraries() const { return m_libraries; }
    ColumnModel &model() { return m_model; }

    // What a column shows now. The centre column shows the current palette,
    // or in Two Groups mode the second group.
    ClipLocation location(ColumnKind kind) const;
    // The centre column shows a group only in Two Groups mode.
    bool isShown(GroupColumn column) const;

    // Every column: the libraries of both group columns and their names, the
    // palette column, palette 4, the clipboard column and the group column.
    void loadAllColumns();
    // The centre column from the current palette.
    void loadPaletteColumn();
    void loadPalette4Column();
    // The clipboard column, after joining split pairs and closing gaps.
    void loadClipboardColumn();

    // Group g of the library the column shows; the library remembers it for
    // that column.
    void showGroup(GroupColumn column, int group);
    // Library l in the column, at its remembered group (or at `group`): the
    // settings, "LastLib" files and names follow. A column showing the same
    // library shares its folder and name.
    void showLibrary(GroupColumn column, int library, std::optional<int> group = {});
    // Two Groups mode on (the centre column shows the second library's
    // group) or off (it shows the palette again).
    void setTwoGroups(bool on);

    // Refills every column that shows what changed. Connected to the store's
    // change reports; callers report changes, they never call this.
    void refresh(const ClipLocation &changed);

    // The clip in a slot now, for an interaction that outlives an event loop.
    ClipRef pick(ColumnKind kind, int slot) const;
    // Where the picked clip is now: its slot, or the slot it moved to in the
    // same location; nothing when the column shows another location or the
    // clip is gone.
    std::optional<int> resolve(const ClipRef &ref) const;

    // Frame, header and pasting-key colours by the coloured-columns setting.
    void applyColumnColours();
    // The control column's group and library names into the displays and
    // the group names into the group headers.
    void refreshNameDisplays();

signals:
    // A group column was filled from its files: shown, switched or refreshed.
    void groupFilled(rovan::GroupColumn column);

private:
    void fill(GroupColumn c);
    GroupColumnState &column(GroupColumn c) { return m_libraries.column(c); }
    ClipIdentity identityAt(ColumnKind kind, int slot) const;
    void refillClipboard();
    void lookUpLibraryLabel(GroupColumnState &state, int library);

    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
};

} // namespace rovan
