// Captures text clips into a program folder the way the running program
// does, and can kill itself just before its n-th change of a file name
// (rename, link or unlink; QSaveFile links its unnamed file into place), the
// moments where a crash splits a clip pair.
//
// Usage: captureworker PROGRAM_FOLDER FIRST_ID COUNT KILL_AT
// Clip n holds the text "clip n"; after each finished capture its number is
// appended to PROGRAM_FOLDER/captured.log. KILL_AT 0 never kills; the
// worker then prints the number of file-name changes its captures made.

#include "RenameKillSwitch.h"
#include "capture/CapturePoller.h"
#include "mainwindow/ColumnState.h"
#include "platform/QtImageLibrary.h"
#include "platform/fake/FakePlatform.h"
#include "store/ClipDataFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

class WorkerHost : public rovan::CaptureHost
{
public:
    bool isMinimized() const override { return false; }
    bool isOnTopMode() const override { return false; }
    QPoint windowPositionTwips() const override { return {}; }
    void setCaption(const QString &) override {}
    rovan::WindowId mainWindowId() const override { return 1; }
    bool isOwnWindow(rovan::WindowId window) const override { return window == 1; }
    void setEdgeTimerEnabled(bool) override {}
    rovan::ReminderChoice showReminder() override { return rovan::ReminderChoice::Ok; }
    void showCaptureOff(bool) override {}
    void showNotice(const QString &) override {}
    void endProgram() override {}
};

} // namespace

int main(int argc, char **argv)
{
    using namespace rovan;
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QString folder = QFile::decodeName(argv[1]) + QLatin1Char('/');
    const long firstId = std::atol(argv[2]);
    const long count = std::atol(argv[3]);
    const long killAt = std::atol(argv[4]);

    FakePlatform fake;
    fake.platform->images = std::make_unique<QtImageLibrary>();
    fake.system->folder = folder;
    AppContext context;
    LibraryState libraries;
    ColumnModel model;
    WorkerHost host;
    prepareStore(context, *fake.system, fake.screen->sizeTwips);
    ColumnState(context, libraries, model).loadAllColumns();
    CapturePoller poller(context, model, *fake.platform, host);

    QFile log(folder + QStringLiteral("captured.log"));
    if (!log.open(QIODevice::Append))
        return 3;
    killswitch::arm(killAt);
    for (long id = firstId; id < firstId + count; ++id) {
        fake.clipboard->copy({{kFormatText, {}, "clip " + QByteArray::number(qlonglong(id)) + '\0'}});
        poller.tick();
        log.write(QByteArray::number(qlonglong(id)) + '\n');
        log.flush();
        ::fsync(log.handle());
    }
    std::printf("%ld\n", killswitch::disarm());
    return 0;
}
