// Hover benchmark: the pointer moved onto a picture slot until the viewer has
// painted the clip's thumbnail, median over 30 picture clips made from 4K
// screenshots. The baseline, in the same run and the same process: the least
// a Qt program does for it, a label that on a pointer move reads the same
// thumbnail file, decodes it and shows it in another label of the viewer's
// size, painted. Three passes over the 30 clips; nothing is cached between
// them. A bare QImage decode is printed too.
#include "Median.h"
#include "PaintCounter.h"
#include "app/MainCaptureHost.h"
#include "app/MainPasteHost.h"
#include "app/ViewerController.h"
#include "capture/CapturePoller.h"
#include "capture/SnapshotCapture.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "paste/PasteEngine.h"
#include "platform/DibImage.h"
#include "platform/QtImageLibrary.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Startup.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "viewer/ClipViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace rovan;

namespace {
// One picture clip per clipboard slot, slots 0 to 29.
constexpr int kClips = 30;
// 3 rounds of 30 clips give 90 samples per list; the median takes index 45 of the sorted times.
constexpr int kRounds = 3;

// A 4K screenshot-like picture: bands of colour, text and lines.
QImage screenshot(int seed)
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    // The seed sets the hues. For example, seed 2 gives a background hue of 74 and a first band
    // hue of 22, so each screenshot and its thumbnail differ.
    image.fill(QColor::fromHsv((seed * 37) % 360, 60, 240));
    QPainter painter(&image);
    // A band every 90 pixels, 40 pixels tall, with a line of text below it: 24 bands over 2160
    // rows.
    for (int y = 0; y < 2160; y += 90) {
        painter.fillRect(0, y, 3840, 40, QColor::fromHsv((seed * 11 + y) % 360, 120, 200));
        painter.drawText(40, y + 70, QStringLiteral("Window %1 line %2 of a busy screen").arg(seed).arg(y));
    }
    return image;
}

// The baseline's window: a slot and a picture, nothing else.
class MinimalHover : public QWidget
{
public:
    explicit MinimalHover(QSize pictureSize)
    {
        slot = new QLabel(QStringLiteral("Graphic Clip"), this);
        slot->setGeometry(0, 0, 120, 20);
        // Mouse tracking lets moves with no button pressed reach the slot label.
        slot->setMouseTracking(true);
        // The widget filters its own slot's events, so the load happens inside the delivery of the
        // move.
        slot->installEventFilter(this);
        picture = new QLabel(this);
        picture->setGeometry(0, 30, pictureSize.width(), pictureSize.height());
        // The decoded thumbnail is stretched to fill the label, which has the viewer image's size.
        picture->setScaledContents(true);
        resize(qMax(120, pictureSize.width()), 30 + pictureSize.height());
    }
    QLabel *slot;
    QLabel *picture;
    // Set by main before each move to the clip's description file.
    QString file;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == slot && event->type() == QEvent::MouseMove) {
            QPixmap pixmap;
            // The whole description file is read and decoded as JPEG on every move; nothing is
            // kept between moves.
            pixmap.loadFromData(readWholeFile(file), "JPEG");
            picture->setPixmap(pixmap);
        }
        // Returning false lets the slot label handle the move as usual.
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FakePlatform fake;
    fake.system->folder = dir.path() + "/";
    AppContext context;
    prepareStore(context, *fake.system, fake.screen->sizeTwips);

    // Flushed so the line shows before the slow thumbnail making.
    std::printf("making %d thumbnails of 4K screenshots...\n", kClips);
    std::fflush(stdout);
    QtImageLibrary images;
    QList<QByteArray> thumbnails;
    for (int s = 0; s < kClips; ++s) {
        // Each screenshot is converted to the stored bitmap form and made into a JPEG thumbnail.
        // The thumbnail is kept in memory for the bare decode timing later.
        const QByteArray head = images.jpegThumbnail(imageToDib(screenshot(s)), thumbnailBound(15));
        thumbnails.append(head);
        const QString clips = context.folders.clipsFolder;
        replaceFileContent(clips + ClipFiles::clipboardData(s), "picture");
        // The description holds the thumbnail and the graphic clip name; both the viewer and the
        // baseline read this file.
        writeDescription(clips + ClipFiles::clipboardDescription(s), head, QLatin1String(kGraphicClipName));
    }

    ColumnModel model;
    LibraryState libraries;
    ColumnState columns(context, libraries, model);
    EditWindow edit(model);
    edit.show();
    // Columns are loaded only after all 30 clips are on disk, so every slot holds a picture clip.
    columns.loadAllColumns();
    // Each host and engine takes references to the ones built before it, which fixes the
    // construction order below.
    MainCaptureHost captureHost(edit);
    CapturePoller poller(context, model, *fake.platform, captureHost);
    MainPasteHost pasteHost(edit, poller);
    PasteEngine engine(context, *fake.platform, pasteHost);
    SlotReleaseHandler releases(context, libraries, model, engine);
    ViewerController viewer(context, columns, edit, *fake.platform, releases, poller, engine);
    if (!QTest::qWaitForWindowExposed(&edit)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }

    // The baseline's picture label takes the viewer image's size, so both paint the same area.
    MinimalHover minimal(viewer.viewer().image()->size());
    minimal.move(edit.frameGeometry().right() + 10, 0);
    minimal.show();
    if (!QTest::qWaitForWindowExposed(&minimal)) {
        std::fprintf(stderr, "the baseline window did not show\n");
        return 1;
    }

    QList<double> hovers;
    QList<double> baselines;
    QList<double> decodes;
    QList<double> syncs;
    PaintCounter paints;
    // The counters stay installed for all rounds; their counts are reset before each sample.
    viewer.viewer().image()->installEventFilter(&paints);
    PaintCounter baselinePaints;
    minimal.picture->installEventFilter(&baselinePaints);
    for (int round = 0; round < kRounds; ++round) {
        for (int s = 0; s < kClips; ++s) {
            QLabel *slot = edit.slotLabel(ColumnKind::Clipboard, s);
            // The move lands at the slot's centre, in the slot's own coordinates.
            const QPointF inside(slot->width() / 2.0, slot->height() / 2.0);
            QMouseEvent move(QEvent::MouseMove, inside, slot->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            paints.count = 0;
            QElapsedTimer timer;
            timer.start();
            // sendEvent delivers the move at once, so this first time covers the pointer-move
            // handler alone, before any paint.
            QApplication::sendEvent(slot, &move);
            syncs.append(timer.nsecsElapsed() / 1e6);
            // Events are then pumped in slices of up to 5 ms until the viewer image gets a paint,
            // for at most one second; -1 records that none came.
            while (paints.count == 0 && timer.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            hovers.append(paints.count ? timer.nsecsElapsed() / 1e6 : -1);

            // The baseline is pointed at the same clip's description just before its own move.
            minimal.file = context.folders.clipsFolder + ClipFiles::clipboardDescription(s);
            const QPointF onSlot(10, 10);
            QMouseEvent baselineMove(QEvent::MouseMove, onSlot, minimal.slot->mapToGlobal(onSlot), Qt::NoButton,
                                     Qt::NoButton, Qt::NoModifier);
            baselinePaints.count = 0;
            timer.restart();
            QApplication::sendEvent(minimal.slot, &baselineMove);
            while (baselinePaints.count == 0 && timer.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            baselines.append(baselinePaints.count ? timer.nsecsElapsed() / 1e6 : -1);

            timer.restart();
            // Only the in-memory thumbnail is decoded here, with no file read or paint; a failed
            // decode ends the benchmark with 1.
            const QImage decoded = QImage::fromData(thumbnails[s], "JPEG");
            decodes.append(timer.nsecsElapsed() / 1e6);
            if (decoded.isNull())
                return 1;
        }
    }
    {
        // Where the time goes: reading the file, the viewer filled, and the
        // pointer-move handler as a whole (the rest is the paint cycle).
        QList<double> shows, reads;
        // A separate pass after the rounds times the file read and showDescription apart, once per
        // clip.
        for (int s = 0; s < kClips; ++s) {
            const QString path = context.folders.clipsFolder + ClipFiles::clipboardDescription(s);
            QElapsedTimer t;
            t.start();
            const QByteArray bytes = readWholeFile(path);
            reads.append(t.nsecsElapsed() / 1e6);
            t.restart();
            viewer.viewer().showDescription(path, false);
            shows.append(t.nsecsElapsed() / 1e6);
        }
        // The handler time is the median of all 90 synchronous sends from the rounds.
        std::printf("parts: file read %.3f ms, viewer filled %.3f ms, pointer-move handler %.3f ms\n",
                    median(reads), median(shows), median(syncs));
    }
    // Checked after the parts line is printed, so that line appears even when a sample failed.
    if (hovers.contains(-1) || baselines.contains(-1)) {
        std::fprintf(stderr, "a hover was never painted\n");
        return 1;
    }
    const double hover = median(hovers);
    const double baseline = median(baselines);
    const double decode = median(decodes);
    std::printf("pointer over a picture slot to the viewer painted: %.2f ms (median of %lld)\n", hover,
                qsizetype(hovers.size()));
    std::printf("minimal Qt program, same thumbnail painted:        %.2f ms (median of %lld)\n", baseline,
                qsizetype(baselines.size()));
    std::printf("QImage decoding the same thumbnail alone:          %.2f ms\n", decode);
    // A hover median of 3 ms against a baseline of 2 ms gives 1.50, the goal's limit.
    std::printf("ratio to the minimal program: %.2f (goal at most 1.5)\n", hover / baseline);
    return 0;
}
