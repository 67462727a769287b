#pragma once

#include "library/ChooserMode.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"

class QWidget;

namespace rovan {

struct ChooserOutcome {
    // A library was chosen by its number: open the group chooser of the
    // same column next.
    bool groupChooserNext = false;
};

// Opens the chooser window modally: a library mode at the main window's
// top-left corner, a group mode centred on the screen, above other windows
// while a column floats. When it closes, the chosen entry is applied.
ChooserOutcome runChooser(QWidget *mainWindow, ChooserMode mode, AppContext &context, ColumnState &columns,
                          bool floatingColumn);

} // namespace rovan
