#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandConnection.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace rovan;

namespace {

// A failing wait gives up after this; a passing one ends as soon as it sees
// what it waits for.
constexpr int kBoundMs = 10000;

// Runs a command of wl-clipboard and returns its standard output; the
// program's event loop runs meanwhile, so the clipboard can serve it.
QByteArray runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < kBoundMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kBoundMs);
        return "<" + program.toUtf8() + " did not end>";
    }
    return process.readAllStandardOutput();
}

void onSend(void *data, zwlr_data_control_source_v1 *, const char *, int32_t fd)
{
    auto *held = static_cast<QList<int> *>(data);
    held->append(fd);
}

void onCancelled(void *, zwlr_data_control_source_v1 *) {}

const zwlr_data_control_source_v1_listener kSilentListener = {onSend, onCancelled};

// A clipboard source that never writes what it is asked for.
struct SilentSource {
    WaylandConnection connection;
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
    zwlr_data_control_device_v1 *device = nullptr;
    zwlr_data_control_source_v1 *source = nullptr;
    QList<int> held;

    bool open()
    {
        if (!connection.open(kBoundMs))
            return false;
        const auto *seatGlobal = connection.global("wl_seat");
        const auto *managerGlobal = connection.global("zwlr_data_control_manager_v1");
        if (!seatGlobal || !managerGlobal)
            return false;
        seat = static_cast<wl_seat *>(
            wl_registry_bind(connection.registry(), seatGlobal->name, &wl_seat_interface, 1));
        manager = static_cast<zwlr_data_control_manager_v1 *>(wl_registry_bind(
            connection.registry(), managerGlobal->name, &zwlr_data_control_manager_v1_interface, 1));
        device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
        source = zwlr_data_control_manager_v1_create_data_source(manager);
        zwlr_data_control_source_v1_add_listener(source, &kSilentListener, &held);
        zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
        zwlr_data_control_device_v1_set_selection(device, source);
        connection.watch();
        return connection.roundTrip(kBoundMs);
    }
    ~SilentSource()
    {
        for (int fd : std::as_const(held))
            ::close(fd);
        zwlr_data_control_source_v1_destroy(source);
        zwlr_data_control_device_v1_destroy(device);
        zwlr_data_control_manager_v1_destroy(manager);
        wl_seat_destroy(seat);
        connection.flush();
    }
};

} // namespace

// Against a real compositor (a headless sway started by scripts/with-sway),
// driven with wl-copy and wl-paste.
class TestWaylandClipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copiedTextIsSeenAndRead();
    void contentSetIsPastedByteExact_data();
    void contentSetIsPastedByteExact();
    void ownContentCarriesTheMarker();
    void silentSourceIsCutOff();

private:
    std::unique_ptr<WaylandClipboard> m_clipboard;
    int m_changes = 0;
};

void TestWaylandClipboard::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("no compositor: run under scripts/with-sway");
    m_clipboard = WaylandClipboard::connect();
    QVERIFY2(m_clipboard, "the compositor offers no data-control");
    QVERIFY(m_clipboard->watchChanges([this] { ++m_changes; }));
}

void TestWaylandClipboard::copiedTextIsSeenAndRead()
{
    const int before = m_changes;
    // wl-copy serves the text from the background until another copy.
    QProcess copy;
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("grüne Äpfel\tzwei")});
    QTRY_VERIFY_WITH_TIMEOUT(m_changes > before, kBoundMs);
    QVERIFY(!m_clipboard->hasMarker());
    const ClipboardContent content = m_clipboard->read();
    QVERIFY(!content.marked && !content.superseded && !content.cutOff);
    QVERIFY(!content.formats.isEmpty());
    QCOMPARE(content.formats.first().number, 1);
    QCOMPARE(content.formats.first().data, QByteArray("grüne Äpfel\tzwei") + '\0');
    m_clipboard->addMarker();
    QVERIFY(m_clipboard->hasMarker());
    copy.kill();
    copy.waitForFinished(kBoundMs);
}

void TestWaylandClipboard::contentSetIsPastedByteExact_data()
{
    QTest::addColumn<QList<ClipboardFormat>>("formats");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("expected");

    QByteArray binary;
    for (int i = 0; i < 3 * 65536 + 17; ++i)
        binary.append(char(i * 7 + i / 256));
    const qint32 named = m_clipboard ? m_clipboard->registerFormat(QStringLiteral("application/x-rovan-test"))
                                     : 0;
    QTest::newRow("text") << QList<ClipboardFormat>{{1, {}, QByteArray("eins\nzwei ß") + '\0'}}
                          << "text/plain;charset=utf-8" << QByteArray("eins\nzwei ß");
    QTest::newRow("text as plain") << QList<ClipboardFormat>{{1, {}, QByteArray("plain") + '\0'}} << "text/plain"
                                   << QByteArray("plain");
    // Larger than a pipe holds: written as the reader takes it.
    QTest::newRow("named binary, several pipefuls")
        << QList<ClipboardFormat>{{named, QStringLiteral("application/x-rovan-test"), binary}}
        << "application/x-rovan-test" << binary;
}

void TestWaylandClipboard::contentSetIsPastedByteExact()
{
    QFETCH(QList<ClipboardFormat>, formats);
    QFETCH(QString, type);
    QFETCH(QByteArray, expected);
    m_clipboard->setContent(formats, false);
    QCOMPARE(runTool(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), type}),
             expected);
    QVERIFY(m_clipboard->waitForDataRequest(0));
}

void TestWaylandClipboard::ownContentCarriesTheMarker()
{
    const int before = m_changes;
    m_clipboard->setContent({{1, {}, QByteArray("own") + '\0'}}, false);
    const QByteArray types = runTool(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
    QVERIFY2(types.contains("rovanClipData"), types.constData());
    QVERIFY(m_clipboard->hasMarker());
    QVERIFY(m_clipboard->read().marked);
    // Our own content coming back is no change to capture.
    QCOMPARE(m_changes, before);
}

void TestWaylandClipboard::silentSourceIsCutOff()
{
    // A source of our own that offers text and never writes it: it takes
    // each descriptor it is asked to write to and keeps it open.
    const int before = m_changes;
    SilentSource source;
    QVERIFY(source.open());
    QTRY_VERIFY_WITH_TIMEOUT(m_changes > before, kBoundMs);
    QElapsedTimer timer;
    timer.start();
    const ClipboardContent content = m_clipboard->read();
    const qint64 took = timer.elapsed();
    QVERIFY(!source.held.isEmpty());
    // Nothing arrives, and the read ends at its bound (a second without
    // data per type) rather than waiting for the source.
    QVERIFY(content.formats.isEmpty());
    QVERIFY2(took >= 900 && took < 3000, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(TestWaylandClipboard)
#include "tst_waylandclipboard.moc"
