// Capture benchmark: the time one capture tick spends on a 20 MB text clip
// and on a 3840x2160 PNG picture (reading every target, writing the clip and
// its thumbnail), each beside the time "xclip -o" takes to read the same
// target to /dev/null, measured in the same run against the same owner. The
// picture also beside its floor: decoding the same PNG with Qt and writing
// the stored picture (the device-independent bitmap a clip keeps), synced.
#include "Median.h"
#include "capture/CapturePoller.h"
#include "mainwindow/ColumnState.h"
#include "platform/DibImage.h"
#include "platform/Platform.h"
#include "store/StoreFile.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace rovan;

namespace {

constexpr int kRuns = 5;

class BenchHost : public CaptureHost
{
public:
    bool isMinimized() const override { return false; }
    bool isOnTopMode() const override { return false; }
    QPoint windowPositionTwips() const override { return {}; }
    void setCaption(const QString &) override {}
    WindowId mainWindowId() const override { return 0; }
    bool isOwnWindow(WindowId) const override { return false; }
    void setEdgeTimerEnabled(bool) override {}
    ReminderChoice showReminder() override { return ReminderChoice::Ok; }
    void showCaptureOff(bool) override {}
    void showNotice(const QString &) override {}
    void endProgram() override {}
};

// Puts the file on the clipboard with xclip and returns once it owns it
// (xclip leaves a child to serve it); false when xclip did not get that far
// within the bound.
bool own(const QString &target, const QString &file)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-i", file});
    if (!xclip.waitForFinished(10000)) {
        xclip.kill();
        xclip.waitForFinished(2000);
        return false;
    }
    return xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
}

double xclipReadMs(const QString &target)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
    xclip.waitForFinished(60000);
    return timer.nsecsElapsed() / 1e6;
}

// The least a capture of the picture costs: the PNG decoded and the stored
// bitmap written.
double pictureFloorMs(const QString &file, const QString &stored)
{
    QList<double> floors;
    const QByteArray png = readWholeFile(file);
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = QImage::fromData(png, "PNG");
        replaceFileContent(stored, imageToDib(image));
        floors.append(timer.nsecsElapsed() / 1e6);
    }
    return median(floors);
}

double measure(const char *label, const QString &target, const QString &file, CapturePoller &poller,
               Platform &platform)
{
    QList<double> ticks, reads;
    for (int i = 0; i < kRuns; ++i) {
        if (!own(target, file)) {
            std::fprintf(stderr, "xclip could not take the clipboard for %s\n", label);
            return -1;
        }
        // Wait until the reader has seen the change of owner.
        QElapsedTimer wait;
        wait.start();
        while (platform.clipboard->hasMarker() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QElapsedTimer timer;
        timer.start();
        poller.tick();
        ticks.append(timer.nsecsElapsed() / 1e6);
        reads.append(xclipReadMs(target));
    }
    const double t = median(ticks), r = median(reads);
    std::printf("  %-28s tick %8.1f ms   xclip -o %8.1f ms   ratio %.2f (goal: at most 2)\n", label, t, r,
                t / r);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Platform> platform = createPlatform();
    AppContext context;
    QDir().mkpath(dir.filePath("program"));
    struct Folder : SystemInfo {
        QString folder;
        QString executableFolder() const override { return folder; }
        OsVersion osVersion() const override { return {}; }
        quint32 tickCount() const override { return 0; }
    } system;
    system.folder = dir.filePath("program") + "/";
    prepareStore(context, system, platform->screen->screenSizeTwips());
    ColumnModel model;
    LibraryState libraries;
    ColumnState(context, libraries, model).loadAllColumns();
    BenchHost host;
    CapturePoller poller(context, model, *platform, host);

    // 20 MB of text in lines of printable characters.
    QByteArray text;
    text.reserve(20 * 1024 * 1024);
    auto *random = QRandomGenerator::global();
    while (text.size() < 20 * 1024 * 1024) {
        for (int i = 0; i < 79; ++i)
            text.append(char('a' + random->bounded(26)));
        text.append('\n');
    }
    replaceFileContent(dir.filePath("text.txt"), text);

    QImage picture(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x * y) % 256);
    }
    picture.save(dir.filePath("picture.png"), "PNG");

    std::printf("capture: median of %d runs\n", kRuns);
    if (measure("20 MB text (UTF8_STRING)", "UTF8_STRING", dir.filePath("text.txt"), poller, *platform) < 0)
        return 1;
    const double tick =
        measure("3840x2160 PNG (image/png)", "image/png", dir.filePath("picture.png"), poller, *platform);
    if (tick < 0)
        return 1;
    const double floor = pictureFloorMs(dir.filePath("picture.png"), dir.filePath("floor.dib"));
    std::printf("  %-28s floor %7.1f ms (PNG decoded, bitmap written)   ratio %.2f (goal: at most 1.5)\n",
                "3840x2160 PNG", floor, tick / floor);
    return 0;
}
