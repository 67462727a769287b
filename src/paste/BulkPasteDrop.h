#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "paste/BulkPaste.h"
#include "settings/Startup.h"

#include <optional>

class QWidget;

namespace rovan {

class PasteEngine;
class PasteHost;
struct Platform;

// A whole column dropped on a bulk paste target; the caller has parked the
// drop panels. With chooseSpacing ("Choosing Spacing") the spacing window
// opens first and "Bulk.dat" is saved when it closes, also when it was
// cancelled; without ("Using Last Spacing") the column pastes at once with
// the spacing keys used last. Nothing when the window was cancelled,
// otherwise how the bulk paste ended.
std::optional<BulkPaste::Outcome> runBulkPaste(QWidget *mainWindow, ColumnKind kind, bool chooseSpacing,
                                               AppContext &context, const LibraryState &libraries,
                                               PasteEngine &engine, PasteHost &host, Platform &platform);

} // namespace rovan
