#include "BulkPasteDrop.h"

#include "paste/BulkForm.h"
#include "paste/PasteEngine.h"

namespace rovan {

std::optional<BulkPaste::Outcome> runBulkPaste(QWidget *mainWindow, ColumnKind kind, bool chooseSpacing,
                                               AppContext &context, const LibraryState &libraries,
                                               PasteEngine &engine, PasteHost &host, Platform &platform)
{
    if (chooseSpacing) {
        const bool paste = BulkForm::choose(mainWindow, context.bulk, host.isOnTopMode());
        saveBulkSettings(context.folders.programFolder + QLatin1String(kBulkFileName), context.bulk);
        if (!paste)
            return std::nullopt;
    }
    // The column's files are named now: the spacing window may have stayed
    // open while the groups or palettes changed.
    const QStringList paths =
        columnClipPaths(kind, context.folders, libraries, context.settings.record().currentPalette);
    return BulkPaste(engine, host, platform).run(paths, context.bulk);
}

} // namespace rovan
