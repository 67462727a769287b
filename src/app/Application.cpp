#include "Application.h"

#include "MainCaptureHost.h"
#include "capture/CapturePoller.h"
#include "capture/DateStamp.h"
#include "mainwindow/ColumnLoader.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/SlotActions.h"
#include "mainwindow/Twips.h"
#include "platform/FormatRegistry.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDateTime>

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

int runApplication(int argc, char **argv, const StartupHooks &hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovan-clipboard"));
    const std::unique_ptr<Platform> platform = createPlatform();

    AppContext context;
    prepareStore(context, *platform->system, platform->screen->screenSizeTwips());
    const SettingsRecord &settings = context.settings.record();

    ColumnModel model;
    LibraryState libraries;
    ColumnLoader loader(context, libraries, model);
    EditWindow edit(model);
    loader.applyColumnColours();

    if (activateRunningCopy(*platform->windows))
        return 0;
    const QString caption = mainCaption(QDateTime::currentDateTime());
    edit.setWindowTitle(caption);

    // Whatever is on the clipboard at start was there before us: never captured.
    platform->clipboard->registerFormat(QLatin1String(kMarkerFormatName));
    platform->clipboard->registerFormat(QLatin1String(kHtmlFormatName));
    platform->clipboard->addMarker();

    loadBulkKeys(context);
    edit.setBoldNames(settings.boldNames == 1);
    if (platform->screen->twipsPerPixel() == kTwipsPerPixel)
        edit.applySmallFontLayout();
    edit.move(px(settings.windowLeft), px(settings.windowTop));
    if (settings.startMinimized == 1)
        edit.setWindowState(Qt::WindowMinimized);
    edit.show();

    loader.loadAllColumns();
    platform->keys->startCopyKeyFilter();
    context.values.launchWaitMs = calibrateLaunchWait(*platform->system);
    model.pastingKeys = {1, 1};
    edit.pastingKeys().place();
    loader.refreshNameDisplays();

    MainCaptureHost host(edit, settings);
    CapturePoller poller(context, model, *platform, host);
    poller.setCaption(caption);
    QObject::connect(&edit, &EditWindow::captureToggleRequested, &poller, &CapturePoller::toggleCapture);
    QObject::connect(&edit, &EditWindow::slotReleased, &edit,
                     [&](ColumnKind kind, int slot, MouseButton button, Qt::KeyboardModifiers) {
                         const QString path = clipDataPath(kind, slot, context.folders, libraries,
                                                           settings.currentPalette);
                         // Pasting and the clip editor take these requests once they exist.
                         Q_UNUSED(decideSlotRelease(model, kind, slot, button, path));
                     });
    poller.start();

    if (hooks.onReady)
        hooks.onReady(edit);
    return app.exec();
}

} // namespace rovan
