#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "settings/Startup.h"

namespace rovan {

// Fills the columns of the main window from disk and keeps their headers,
// frame colours and name displays in step with the settings.
class ColumnLoader
{
public:
    ColumnLoader(AppContext &context, LibraryState &libraries, ColumnModel &model);

    // Every column: the libraries of both group columns and their names, the
    // palette column, palette 4, the clipboard column and the group column.
    void loadAllColumns();
    // The centre column from the current palette.
    void loadPaletteColumn();
    void loadPalette4Column();
    void loadClipboardColumn();
    // Frame, header and pasting-key colours by the coloured-columns setting.
    void applyColumnColours();
    // The control column's group and library names into the displays and
    // the group names into the group headers.
    void refreshNameDisplays();

private:
    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
};

} // namespace rovan
