#include "Application.h"

#include "ActivationController.h"
#include "DragController.h"
#include "EditorLauncher.h"
#include "FirstPaint.h"
#include "LibraryActions.h"
#include "MainCaptureHost.h"
#include "MainControls.h"
#include "OwnWindows.h"
#include "MainPasteHost.h"
#include "SearchController.h"
#include "ViewerController.h"
#include "StateReport.h"
#include "capture/CapturePoller.h"
#include "capture/DateStamp.h"
#include "library/GroupControls.h"
#include "library/GroupNavigator.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "mainwindow/Twips.h"
#include "paste/BulkPasteDrop.h"
#include "paste/PasteEngine.h"
#include "platform/FormatRegistry.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QMessageBox>
#include <QWindow>

#include <cstdio>

namespace rovan {

// A copy of the program that is already running keeps the date and time in
// its caption; finding it brings it forward.
static bool activateRunningCopy(WindowSystem &windows)
{
    for (const QString &caption : runningCopyCaptions(QDateTime::currentDateTime())) {
        if (const WindowId window = windows.findTopLevelWindow(caption)) {
            windows.showNormalAndActivate(window);
            return true;
        }
    }
    return false;
}

namespace {
// Calls back when the watched window moves: its position is saved then.
class MoveWatcher : public QObject
{
public:
    explicit MoveWatcher(std::function<void()> onMove) : m_onMove(std::move(onMove)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            m_onMove();
        return false;
    }

private:
    std::function<void()> m_onMove;
};
} // namespace
// Said once at start, without stopping the program: the user should know
// that nothing is kept, but the clipboard column still works for this run.
static void reportNoWritableFolder(const QString &folder)
{
    const QString text =
        QStringLiteral("No folder could be written: neither the program folder nor a folder in "
                       "your home. Clips and settings are not kept after this run.\n\n%1")
            .arg(folder);
    std::fprintf(stderr, "rovan-clipboard: %s\n", qPrintable(text));
    auto *box = new QMessageBox(QMessageBox::Warning, QLatin1String(kProgramTitle), text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// Every other action of the main window stops a run through the groups first
// (the keys do so through their dispatch).
static void wireGroupBrowsing(EditWindow &edit, GroupNavigator &navigator)
{
    QObject::connect(&edit, &EditWindow::slotPressed, &navigator, &GroupNavigator::stopBrowsing);
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &navigator, &GroupNavigator::stopBrowsing);
    QObject::connect(&edit, &EditWindow::formFillChosen, &navigator, &GroupNavigator::stopBrowsing);
    QObject::connect(edit.windowHandle(), &QWindow::windowStateChanged, &navigator,
                     &GroupNavigator::stopBrowsing);
}

static std::array<QString, 4> programNames(const SettingsRecord &settings)
{
    return {settings.progName1.trimmed(), settings.progName2.trimmed(), settings.progName3.trimmed(),
            settings.progName4.trimmed()};
}

int runApplication(int argc, char **argv, const StartupHooks &hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovan-clipboard"));
    const std::unique_ptr<Platform> platform = createPlatform();
    rememberOwnWindows();

    AppContext context;
    prepareStore(context, *platform->system, platform->screen->screenSizeTwips());
    const SettingsRecord &settings = context.settings.record();

    ColumnModel model;
    LibraryState libraries;
    ColumnState columns(context, libraries, model);
    EditWindow edit(model);
    columns.applyColumnColours();

    if (activateRunningCopy(*platform->windows))
        return 0;
    const QString caption = mainCaption(QDateTime::currentDateTime());
    edit.setWindowTitle(caption);
    if (!context.values.storeWritable)
        reportNoWritableFolder(context.folders.programFolder);

    // Whatever is on the clipboard at start was there before us: never captured.
    platform->clipboard->registerFormat(QLatin1String(kMarkerFormatName));
    platform->clipboard->registerFormat(QLatin1String(kHtmlFormatName));
    platform->clipboard->addMarker();

    loadBulkKeys(context);
    edit.setBoldNames(settings.boldNames == 1);
    edit.controlPanel().setProgramNames(programNames(settings));
    edit.dropPanels().setProgramNames(programNames(settings));
    edit.controlPanel().setColoured(settings.colouredColumns == 1);
    if (platform->screen->twipsPerPixel() == kTwipsPerPixel) {
        edit.applySmallFontLayout();
        edit.controlPanel().applySmallFontLayout();
    }
    edit.move(px(settings.windowLeft), px(settings.windowTop));
    if (settings.startMinimized == 1)
        edit.setWindowState(Qt::WindowMinimized);
    edit.show();

    columns.loadAllColumns();
    model.pastingKeys = {1, 1};
    edit.pastingKeys().place();
    columns.refreshNameDisplays();

    MainCaptureHost host(edit, settings);
    CapturePoller poller(context, model, *platform, host);
    poller.setCaption(caption);
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &poller, &CapturePoller::toggleCapture);
    // The capture and form-fill switches pass the focus on to the focus holder.
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &edit, &EditWindow::holdFocus);
    QObject::connect(&edit, &EditWindow::formFillChosen, &edit, &EditWindow::holdFocus);

    MainPasteHost pasteHost(edit, poller);
    PasteEngine engine(context, *platform, pasteHost);
    SlotReleaseHandler slotReleases(context, libraries, model, engine);
    QObject::connect(&edit, &EditWindow::slotReleased, &edit,
                     [&](ColumnKind kind, int slot, MouseButton button, Qt::KeyboardModifiers modifiers) {
                         slotReleases.release(kind, slot, button, modifiers & Qt::AltModifier);
                     });
    wireClipEditor(slotReleases, &edit, context, columns, poller, *platform->images);
    QObject::connect(&edit, &EditWindow::altReleased, &engine, &PasteEngine::altReleased);
    QObject::connect(&edit, &EditWindow::formFillChosen, &edit, [&](bool formFill) {
        engine.setFormFill(formFill);
        edit.showFormFill(formFill);
    });
    QObject::connect(&edit, &EditWindow::directPasteRequested, &edit, [&] {
        context.settings.record().pasteMode = 0;
        context.settings.save();
        edit.showIndirectFaces(false);
    });
    edit.showIndirectFaces(settings.pasteMode == 1);

    GroupNavigator navigator(context, libraries, model, columns);
    auto *groupControls = new GroupControls(navigator, settings.browseSpeed, edit.groupPanel());
    groupControls->show();
    LibraryActions libraryActions(context, libraries, model, columns, navigator, edit, *platform, poller);
    libraryActions.connectTo(*groupControls);
    wireGroupBrowsing(edit, navigator);
    SearchController search(context, columns, edit, poller, *platform);
    MainControls controls({context, libraries, model, columns, edit, *platform, poller, navigator, *groupControls,
                           libraryActions, slotReleases, search});
    const auto onTop = [&controls] { return controls.modes().isOnTop(); };
    host.onTopMode = onTop;
    pasteHost.onTopMode = onTop;
    host.floatingPositionSeen = [&controls](QPoint at) { controls.modes().setFloatingPosition(at); };
    host.otherInFront = [&search] { search.hideForOtherApplication(); };
    ActivationController activation(context, edit, *platform, poller);
    activation.onTopMode = onTop;
    activation.notice = [&host](const QString &message) {
        if (StateReport::enabled())
            StateReport::line("activation key taken");
        host.showNotice(message);
    };
    DragController drags(context, columns, edit, *platform, poller, navigator);
    drags.onTopMode = onTop;
    ViewerController viewer(context, columns, edit, *platform, slotReleases, poller, engine);
    controls.startFavouriteProgram = [&viewer](int index) { viewer.startFavouriteProgram(index); };
    QObject::connect(&drags, &DragController::editInRequested, &viewer, &ViewerController::editIn);
    QObject::connect(&drags, &DragController::bulkPasteRequested, &edit,
                     [&](const DragSource &drag, bool chooseSpacing) {
                         const CaptureHold hold(poller);
                         const auto outcome = runBulkPaste(&edit, *sourceColumnOf(drag.kind), chooseSpacing,
                                                           context, libraries, engine, pasteHost, *platform);
                         if (StateReport::enabled())
                             StateReport::line(outcome ? "bulk pasted " + QByteArray::number(int(*outcome))
                                                       : QByteArray("bulk cancelled"));
                     });
    MoveWatcher moves([&] { poller.request(CapturePoller::SavePosition); });
    std::unique_ptr<StateReport> report;
    if (StateReport::enabled()) {
        report = std::make_unique<StateReport>(poller, engine);
        report->watchGroups(model, libraries);
        platform->keys->onFilterChanged = [](bool on) {
            StateReport::line(on ? "copy-key filter on" : "copy-key filter off");
        };
        QObject::connect(&controls.modes(), &WindowModeController::onTopChanged, &edit, [&controls](bool on) {
            StateReport::line(on ? "on top " + QByteArray::number(int(controls.modes().state().floated))
                                 : QByteArray("on top off"));
        });
        QObject::connect(&search, &SearchController::hitShown, &edit, [](int library, int group, int slot) {
            StateReport::line("search hit " + QByteArray::number(library) + ' ' + QByteArray::number(group) + ' ' +
                              QByteArray::number(slot));
        });
        QObject::connect(&search, &SearchController::searchComplete, &edit,
                         [] { StateReport::line("search complete"); });
        QObject::connect(&viewer, &ViewerController::previewShown, &edit,
                         [](int kind, int slot, const QString &button) {
                             StateReport::line("preview " + QByteArray::number(kind) + ' ' +
                                               QByteArray::number(slot) + ' ' + button.toUtf8());
                         });
        QObject::connect(&viewer, &ViewerController::launched, &edit, [](ViewerAction action, bool started) {
            StateReport::line("launched " + QByteArray::number(int(action)) + (started ? " started" : " failed"));
        });
        QObject::connect(&activation, &ActivationController::attempted, &edit,
                         [](int outcome) { StateReport::line("activation " + QByteArray::number(outcome)); });
    }
    // What the user does not see waits until the window is on screen: the
    // copy-key filter, the launch-wait calibration and the main loop (which
    // then saves the window's position whenever it moves).
    afterFirstPaint(edit, [&] {
        platform->keys->startCopyKeyFilter();
        activation.configure();
        context.values.launchWaitMs = calibrateLaunchWait(*platform->system);
        poller.start();
        edit.installEventFilter(&moves);
    });

    if (hooks.onReady)
        hooks.onReady(edit);
    return app.exec();
}

} // namespace rovan
