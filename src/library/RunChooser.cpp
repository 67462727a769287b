/*
 * Builds the chooser's actions, state and form, places the form, and runs it modally. Only after
 * the form closes is the choice held in the shared state applied, under a wait cursor. The form's
 * own flag decides whether the group chooser follows.
 */
#include "RunChooser.h"

#include "library/ChooserActions.h"
#include "library/LibForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace rovan {

ChooserOutcome runChooser(QWidget *mainWindow, ChooserMode mode, AppContext &context, ColumnState &columns,
                          bool floatingColumn)
{
    ChooserActions actions(mode, context, columns);
    // The state starts from the entry currently shown and the entries loaded by the actions; the
    // form edits this same object.
    ChooserState state(actions.currentEntry(), actions.loadEntries());
    LibForm form(actions, state, mainWindow);
    if (isLibraryMode(mode) && mainWindow) {
        form.move(mainWindow->frameGeometry().topLeft());
    } else {
        const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    if (floatingColumn) {
        // winId() creates the native window, so windowHandle() is not null when the stay-on-top
        // flag is set before exec().
        form.winId();
        form.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
    }
    form.exec();

    // The wait cursor covers only the applying of the choice, and it is restored before the
    // outcome is returned.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    actions.applyChoice(state);
    QGuiApplication::restoreOverrideCursor();
    return {form.groupChooserNext()};
}

} // namespace rovan
