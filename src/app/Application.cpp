#include "Application.h"

#include "ActivationController.h"
#include "DragController.h"
#include "EditorLauncher.h"
#include "FirstPaint.h"
#include "HelpController.h"
#include "LibraryActions.h"
#include "MainCaptureHost.h"
#include "MainControls.h"
#include "OptionsController.h"
#include "OwnWindows.h"
#include "ProgramIcon.h"
#include "TrayController.h"
#include "MainPasteHost.h"
#include "ScreenEdgeController.h"
#include "SearchController.h"
#include "ViewerController.h"
#include "StateReport.h"
#include "activation/InstanceClient.h"
#include "activation/InstanceServer.h"
#include "activation/InstanceSocketPlace.h"
#include "capture/CapturePoller.h"
#include "capture/DateStamp.h"
#include "capture/SelectionHistory.h"
#include "library/GroupControls.h"
#include "library/GroupNavigator.h"
#include "mainwindow/ClipboardExpiry.h"
#include "mainwindow/ColumnState.h"
#include "library/ConflictNotice.h"
#include "library/LibraryWatch.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/QuickHelpPanel.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "mainwindow/Twips.h"
#include "paste/BulkPasteDrop.h"
#include "paste/PasteEngine.h"
#include "platform/FormatRegistry.h"
#include "platform/Platform.h"
#include "store/StoreFile.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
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

// The door through which a second start hands over --toggle and --show.
// False when another running copy answers there (one the caption search did
// not find, such as a copy still starting): it was asked to show its window.
static bool openInstanceChannel(InstanceServer &server)
{
    const InstanceSocketPlace place = instanceSocketPlace();
    QString problem = place.problem;
    if (!place.path.isEmpty()) {
        switch (server.listen(place.path)) {
        case InstanceServer::Listen::Listening:
            if (StateReport::enabled())
                StateReport::line("instance channel " + QFile::encodeName(place.path));
            return true;
        case InstanceServer::Listen::InUse:
            if (handOverRequest(place.path, InstanceRequest::Show) == HandOver::Taken)
                return false;
            problem = QStringLiteral("the copy listening on %1 does not answer").arg(place.path);
            break;
        case InstanceServer::Listen::Failed:
            problem = server.problem();
            break;
        }
    }
    // The program works on; only a second start cannot reach it.
    std::fprintf(stderr, "rovan-clipboard: --toggle and --show cannot reach this copy: %s\n", qPrintable(problem));
    if (StateReport::enabled())
        StateReport::line("instance channel off");
    return true;
}

// A second start's request acts as the activation key, or as the screen-edge
// button, which only ever brings the window up.
static void wireInstanceChannel(InstanceServer &server, ActivationController &activation)
{
    QObject::connect(&server, &InstanceServer::requested, &activation, [&activation](InstanceRequest request) {
        if (StateReport::enabled())
            StateReport::line("instance request " + requestLine(request).trimmed());
        if (request == InstanceRequest::Toggle)
            activation.startAttempt();
        else
            activation.startBringUp();
    });
    server.start();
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
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// A symbolic link where a store file should be is left alone; the user hears
// of the first one in a notice, the state report of each. Watched from the
// first read of the store on; the notice waits for the window.
class LinkedStoreFiles
{
public:
    LinkedStoreFiles()
    {
        setLinkedStoreFileHandler([this](const QString &path) {
            // Writes may happen on any thread: the rest is done on the window's.
            QMetaObject::invokeMethod(qApp, [this, path] { met(path); }, Qt::QueuedConnection);
        });
        setDamagedStoreFileHandler([this](const QString &path, const QString &movedTo) {
            QMetaObject::invokeMethod(qApp, [this, path, movedTo] { setAside(path, movedTo); },
                                      Qt::QueuedConnection);
        });
    }
    ~LinkedStoreFiles()
    {
        setLinkedStoreFileHandler({});
        setDamagedStoreFileHandler({});
    }
    void showNoticesOn(MainCaptureHost &host)
    {
        m_host = &host;
        if (!m_pending.isEmpty())
            m_host->showNotice(m_pending);
    }

private:
    void met(const QString &path)
    {
        if (StateReport::enabled())
            StateReport::line("linked store file " + path.toUtf8());
        tellOnce(QStringLiteral("%1 is a symbolic link where the program keeps one of its own files. "
                                "It is left as it is and never written through; what the program "
                                "would have kept there is not saved.")
                     .arg(path));
    }
    void setAside(const QString &path, const QString &movedTo)
    {
        if (StateReport::enabled())
            StateReport::line("damaged store file " + path.toUtf8());
        tellOnce(QStringLiteral("%1 was not a clip file of this program. It was moved aside to %2, as it "
                                "was, so that its slot holds clips again.")
                     .arg(path, movedTo));
    }
    void tellOnce(const QString &text)
    {
        if (m_told)
            return;
        m_told = true;
        if (m_host)
            m_host->showNotice(text);
        else
            m_pending = text;
    }

    MainCaptureHost *m_host = nullptr;
    bool m_told = false;
    QString m_pending;
};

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

// Puts the main window where it was, with the look the settings ask for,
// and shows it.
static void showMainWindow(EditWindow &edit, const SettingsRecord &settings, const Platform &platform,
                           bool showAnyway)
{
    edit.setBoldNames(settings.boldNames == 1);
    edit.controlPanel().setProgramNames(programNames(settings));
    edit.dropPanels().setProgramNames(programNames(settings));
    edit.controlPanel().setColoured(settings.colouredColumns == 1);
    if (platform.screen->twipsPerPixel() == kTwipsPerPixel) {
        edit.applySmallFontLayout();
        edit.controlPanel().applySmallFontLayout();
    }
    edit.move(px(settings.windowLeft), px(settings.windowTop));
    if (settings.startMinimized == 1 && !showAnyway)
        edit.setWindowState(Qt::WindowMinimized);
    edit.show();
}

// Whatever is on the clipboard at start was there before us: never captured.
static void markClipboardSeen(Clipboard &clipboard)
{
    clipboard.registerFormat(QLatin1String(kMarkerFormatName));
    clipboard.registerFormat(QLatin1String(kHtmlFormatName));
    clipboard.addMarker();
}

static void wireCapture(EditWindow &edit, CapturePoller &poller)
{
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &poller, &CapturePoller::toggleCapture);
    // The capture and form-fill switches pass the focus on to the focus holder.
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &edit, &EditWindow::holdFocus);
    QObject::connect(&edit, &EditWindow::formFillChosen, &edit, &EditWindow::holdFocus);
}

// A click on a slot pastes; Alt, form fill and the direct-paste switch.
static void wirePasting(EditWindow &edit, AppContext &context, PasteEngine &engine, SlotReleaseHandler &releases)
{
    QObject::connect(&edit, &EditWindow::slotReleased, &edit,
                     [&](ColumnKind kind, int slot, MouseButton button, Qt::KeyboardModifiers modifiers) {
                         releases.release(kind, slot, button, modifiers & Qt::AltModifier);
                     });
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
    edit.showIndirectFaces(context.settings.record().pasteMode == 1);
}

// What a drop asks of other parts: a bulk paste of the column, or the clip
// pasted into a favourite program started for it.
static void wireDrops(DragController &drags, ViewerController &viewer, EditWindow &edit, AppContext &context,
                      const LibraryState &libraries, PasteEngine &engine, PasteHost &pasteHost, Platform &platform,
                      CapturePoller &poller)
{
    QObject::connect(&drags, &DragController::editInRequested, &viewer, &ViewerController::editIn);
    QObject::connect(&drags, &DragController::dialRequested, &viewer, &ViewerController::dial);
    drags.numberToDial = [&viewer] { return viewer.numberToDial(); };
    QObject::connect(&drags, &DragController::bulkPasteRequested, &edit,
                     [&](const DragSource &drag, bool chooseSpacing) {
                         if (StateReport::enabled())
                             StateReport::line(edit.dropPanels().anyShown() ? "bulk start, drop panels up"
                                                                            : "bulk start");
                         const CaptureHold hold(poller);
                         const auto outcome = runBulkPaste(&edit, *sourceColumnOf(drag.kind), chooseSpacing,
                                                           context, libraries, engine, pasteHost, platform);
                         if (StateReport::enabled())
                             StateReport::line(outcome ? "bulk pasted " + QByteArray::number(int(*outcome))
                                                       : QByteArray("bulk cancelled"));
                     });
}

// What the Options window changes elsewhere, and the look its settings give
// the window from the start.
static void wireOptions(OptionsController &options, MainControls &controls, TrayController &tray,
                        ActivationController &activation, EditWindow &edit, const SettingsRecord &settings)
{
    options.rearmActivationKey = [&activation] { activation.configure(); };
    options.setTrayMode = [&tray](bool on) { tray.setTrayMode(on); };
    options.leaveTwoGroups = [&controls] { controls.pressMenu(ControlPanel::TwoGroups); };
    controls.openOptions = [&options] { options.open(); };
    QObject::connect(&edit.quickHelp(), &QuickHelpPanel::minimizeRequested, &edit, [&edit] {
        edit.holdFocus();
        edit.showMinimized();
    });
    for (OptionEffect effect : {OptionEffect::QuickHelp, OptionEffect::BoldNames, OptionEffect::Tray})
        options.apply(effect);
    edit.quickHelp().setColoured(settings.colouredColumns == 1);
}

int runApplication(int argc, char **argv, const StartupOptions &startup, const StartupHooks &hooks)
{
    // Chosen before Qt starts: its window system follows.
    const BackendChoice backend = chooseSessionBackend();
    preferQtPlatform(backend);
    // Qt would end in an abort on a display it cannot reach.
    if (const QString problem = sessionDisplayProblem(backend); !problem.isEmpty()) {
        std::fprintf(stderr, "rovan-clipboard: %s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovan-clipboard"));
    nameDesktopEntry();
    std::fprintf(stderr, "rovan-clipboard: %s\n", backendLine(backend).constData());
    if (StateReport::enabled())
        StateReport::line(backendLine(backend));
    const std::unique_ptr<Platform> platform = createPlatform(backend);
    rememberOwnWindows();

    // The store, and the one owner of what the columns show.
    LinkedStoreFiles linkedFiles;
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
    InstanceServer instances;
    if (!openInstanceChannel(instances))
        return 0;
    const QString caption = mainCaption(QDateTime::currentDateTime());
    edit.setWindowTitle(caption);
    if (!context.values.storeWritable)
        reportNoWritableFolder(context.folders.programFolder);
    markClipboardSeen(*platform->clipboard);
    loadBulkKeys(context);
    showMainWindow(edit, settings, *platform, startup.showWindow);
    columns.loadAllColumns();
    model.pastingKeys = {1, 1};
    edit.pastingKeys().place();
    columns.refreshNameDisplays();

    // Capture: the main loop.
    MainCaptureHost host(edit);
    if (!context.settings.problem().isEmpty()) {
        if (StateReport::enabled())
            StateReport::line("settings not saved");
        host.showNotice(context.settings.problem());
    }
    if (!context.more.problem().isEmpty()) {
        if (StateReport::enabled())
            StateReport::line("more settings not used");
        host.showNotice(context.more.problem());
    }
    linkedFiles.showNoticesOn(host);
    CapturePoller poller(context, model, *platform, host);
    // Old clipboard clips are forgotten now and once a day, never while a
    // capture, a paste or a held clip is under way.
    ClipboardExpiry expiry(context.more, context.folders, context.changes);
    expiry.mayRun = [&poller] { return poller.isRunning() && !poller.isBusy() && !poller.captureHeld(); };
    if (StateReport::enabled())
        QObject::connect(&expiry, &ClipboardExpiry::forgotten, &expiry,
                         [](int clips) { StateReport::line("forgot " + QByteArray::number(clips)); });
    expiry.start();
    poller.setCaption(caption);
    wireCapture(edit, poller);
    // Text selected with the mouse, kept as clips while the option is on.
    std::unique_ptr<SelectionHistory> selections;
    if (platform->primary) {
        selections = std::make_unique<SelectionHistory>(*platform->primary, context.more, poller);
        if (StateReport::enabled()) {
            QObject::connect(selections.get(), &SelectionHistory::selectionKept, selections.get(),
                             [](bool replacing) { StateReport::line(replacing ? "selection replaced" : "selection kept"); });
            QObject::connect(selections.get(), &SelectionHistory::selectionSkipped, selections.get(),
                             [] { StateReport::line("selection skipped"); });
        }
    }

    // Pasting and the clip editor.
    MainPasteHost pasteHost(edit, poller);
    PasteEngine engine(context, *platform, pasteHost);
    SlotReleaseHandler slotReleases(context, libraries, model, engine);
    wirePasting(edit, context, engine, slotReleases);
    wireClipEditor(slotReleases, &edit, context, columns, poller, *platform->images);

    // Groups, libraries and search.
    GroupNavigator navigator(context, libraries, model, columns);
    auto *groupControls = new GroupControls(navigator, settings.browseSpeed, edit.groupPanel());
    groupControls->show();
    LibraryActions libraryActions(context, libraries, model, columns, navigator, edit, *platform, poller);
    libraryActions.connectTo(*groupControls);
    wireGroupBrowsing(edit, navigator);
    SearchController search(context, columns, edit, poller, *platform);

    // The control panel, window modes and the activation key.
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
    ScreenEdgeController screenEdges(settings, *platform, host, activation);
    wireInstanceChannel(instances, activation);

    // Drag and drop, and the viewer with its actions.
    DragController drags(context, columns, edit, *platform, poller, navigator);
    drags.onTopMode = onTop;
    ViewerController viewer(context, columns, edit, *platform, slotReleases, poller, engine);
    controls.startFavouriteProgram = [&viewer](int index) { viewer.startFavouriteProgram(index); };
    wireDrops(drags, viewer, edit, context, libraries, engine, pasteHost, *platform, poller);

    // The Options window, the tray and the quick-help panel.
    TrayController tray(edit, *platform, poller, activation);
    tray.notice = [&host](const QString &message) { host.showNotice(message); };
    OptionsController options({context, libraries, columns, model, edit, viewer.viewer(), *platform});
    wireOptions(options, controls, tray, activation, edit, settings);
    options.captureHeld = [&poller] { return poller.captureHeld(); };
    HelpController help(context, libraries, model, edit, *platform);
    controls.openFaq = [&help] { help.showFaq(); };
    controls.openAbout = [&help] { help.showAbout(); };
    options.edgesChanged = [&screenEdges, &settings] {
        screenEdges.setEdges(settings.edgeTop, settings.edgeLeft, settings.edgeRight, settings.edgeBottom);
    };

    // Library folders changed from outside (another machine, a shell).
    LibraryWatch libraryWatch(context, columns);
    libraryWatch.maySettle = [&poller] { return !poller.captureHeld(); };
    QObject::connect(&libraryWatch, &LibraryWatch::conflictsSettled, &libraryWatch,
                     [&host](int library, const ConflictOutcome &outcome) {
                         const QString notice = conflictNotice(library, outcome);
                         if (!notice.isEmpty())
                             host.showNotice(notice);
                     });

    MoveWatcher moves([&] { poller.request(CapturePoller::SavePosition); });
    std::unique_ptr<StateReport> report;
    if (StateReport::enabled()) {
        report = std::make_unique<StateReport>(poller, engine);
        report->watchGroups(model, libraries);
        report->watchColumns(columns, libraryWatch);
        report->watchKeys(*platform, activation);
        report->watchClipboard(*platform->clipboard);
        report->watchWindows(controls.modes(), search, viewer);
    }
    // What the user does not see waits until the window is on screen: the
    // program's icon, the copy-key filter, the launch-wait calibration and the main loop (which
    // then saves the window's position whenever it moves).
    afterFirstPaint(edit, [&] {
        installProgramIcon();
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
