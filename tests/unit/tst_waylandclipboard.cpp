#include "platform/BackendChoice.h"
#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// How a source of our own answers what it is asked for.
enum class Answer {
    Never,      // keeps each descriptor open and writes nothing
    Flood,      // writes as fast as it is taken, forever
    Trickle,    // writes a few bytes every 50 ms, forever
    CloseEarly, // writes the start of its text and closes
    Late,       // writes one byte after 20 ms and closes
};

// A clipboard source of our own on a connection of its own, through the
// data-control protocol the compositor offers.
class TestSource
{
public:
    explicit TestSource(Answer answer) : m_answer(answer) {}
    TestSource(const TestSource &) = delete;
    TestSource &operator=(const TestSource &) = delete;

    // Puts the types on the clipboard, a batch at a time with the event loop
    // running between batches: the clipboard under test takes the offer's
    // events meanwhile, as it would from any other source.
    bool open(const QList<QByteArray> &types)
    {
        if (!m_connection.open(kBoundMs))
            return false;
        if (!m_bound.bind(m_connection))
            return false;
        listenToDevice(m_bound.device, &kDeviceListener, this);
        m_source = m_bound.protocol->createSource(m_bound.manager);
        listenToSource(m_source, &kListener, this);
        m_connection.watch();
        for (qsizetype i = 0; i < types.size(); ++i) {
            offerType(m_source, types.at(i).constData());
            if (i % 100 == 99 && !settle())
                return false;
        }
        setSelection(m_bound.device, m_source);
        return settle();
    }

    ~TestSource()
    {
        m_context.reset(); // the writers first: they use the descriptors
        for (int fd : std::as_const(m_open))
            ::close(fd);
        for (wl_proxy *offer : std::as_const(m_offers))
            destroyOffer(offer);
        if (m_source)
            destroySource(m_source);
        m_bound.release();
        m_connection.flush();
    }

    int requests() const { return m_requests; }

private:
    // Waits, running the event loop, until the compositor took all sent so far.
    bool settle()
    {
        bool answered = false;
        m_connection.whenAnswered([&answered] { answered = true; });
        QElapsedTimer timer;
        timer.start();
        while (!answered && !m_connection.broken() && timer.elapsed() < kBoundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return answered;
    }

    void closeFd(int fd)
    {
        if (m_open.removeOne(fd))
            ::close(fd);
    }

    // Writes to fd each time it is ready, until a write fails.
    void writeWhenReady(int fd, const QByteArray &piece)
    {
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Write, m_context.get());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, fd, piece] {
            if (::write(fd, piece.constData(), size_t(piece.size())) < 0 && errno != EAGAIN) {
                notifier->setEnabled(false);
                notifier->deleteLater();
                closeFd(fd);
            }
        });
    }

    void writeEvery(int fd, int ms, const QByteArray &piece)
    {
        auto *timer = new QTimer(m_context.get());
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, fd, piece] {
            if (::write(fd, piece.constData(), size_t(piece.size())) < 0) {
                timer->stop();
                timer->deleteLater();
                closeFd(fd);
            }
        });
        timer->start(ms);
    }

    void onSend(int fd)
    {
        ++m_requests;
        m_open.append(fd);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        switch (m_answer) {
        case Answer::Never: break;
        case Answer::Flood: writeWhenReady(fd, QByteArray(64 * 1024, 'f')); break;
        case Answer::Trickle: writeEvery(fd, 50, "trickle!"); break;
        case Answer::CloseEarly:
            (void)::write(fd, "par", 3);
            closeFd(fd);
            break;
        case Answer::Late:
            QTimer::singleShot(20, m_context.get(), [this, fd] {
                (void)::write(fd, "x", 1);
                closeFd(fd);
            });
            break;
        }
    }

    static void send(void *data, wl_proxy *, const char *, int fd) { static_cast<TestSource *>(data)->onSend(fd); }
    static void cancelled(void *, wl_proxy *) {}
    static constexpr DataControlSourceListener kListener = {send, cancelled};
    // The source's own device hears of every offer, its own too: none is
    // read, all are released at the end.
    static void dataOffer(void *data, wl_proxy *, wl_proxy *offer)
    {
        static_cast<TestSource *>(data)->m_offers.append(offer);
    }
    static void selection(void *, wl_proxy *, wl_proxy *) {}
    static void finished(void *, wl_proxy *) {}
    static constexpr DataControlDeviceListener kDeviceListener = {dataOffer, selection, finished, selection};

    Answer m_answer;
    WaylandConnection m_connection;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    DataControlBinding m_bound;
    wl_proxy *m_source = nullptr;
    QList<wl_proxy *> m_offers;
    QList<int> m_open;
    int m_requests = 0;
};

// Takes what the process writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Text, then count - 1 types of our own.
QList<QByteArray> manyTypes(int count)
{
    QList<QByteArray> types{"text/plain;charset=utf-8"};
    for (int i = 1; i < count; ++i)
        types.append("application/x-rovan-many-" + QByteArray::number(i));
    return types;
}

// Runs with-sway --stop or --start; true when it succeeded.
bool swayCommand(const QString &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(qEnvironmentVariable("ROVAN_WITH_SWAY"), {command});
    return process.waitForFinished(kBoundMs + 5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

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
    void readKeepsItsBounds_data();
    void readKeepsItsBounds();
    void survivesAnOfferTooLargeForTheCompositor();
    // Last: it replaces the compositor.
    void reconnectsWhenTheCompositorComesBack();

private:
    void copyIsCaptured(const QByteArray &text);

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
    TestSource source(Answer::Never);
    QVERIFY(source.open({"text/plain;charset=utf-8"}));
    QTRY_VERIFY_WITH_TIMEOUT(m_changes > before, kBoundMs);
    QElapsedTimer timer;
    timer.start();
    const ClipboardContent content = m_clipboard->read();
    const qint64 took = timer.elapsed();
    QVERIFY(source.requests() > 0);
    // Nothing arrives, and the read ends at its bound (a second without
    // data per type) rather than waiting for the source.
    QVERIFY(content.formats.isEmpty());
    QVERIFY2(took >= 900 && took < 3000, qPrintable(QString::number(took)));
}

// wl-copy copies the text; the clipboard sees the change and reads it.
void TestWaylandClipboard::copyIsCaptured(const QByteArray &text)
{
    const int before = m_changes;
    QProcess copy;
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QString::fromUtf8(text)});
    QTRY_VERIFY_WITH_TIMEOUT(m_changes > before, kBoundMs);
    const ClipboardContent content = m_clipboard->read();
    copy.kill();
    copy.waitForFinished(kBoundMs);
    QVERIFY(!content.formats.isEmpty());
    QCOMPARE(content.formats.first().data, text + '\0');
}

void TestWaylandClipboard::readKeepsItsBounds_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("typeCount");
    QTest::addColumn<int>("atMostMs");
    QTest::addColumn<bool>("cutOff");
    QTest::addColumn<QByteArray>("text"); // the text record stored, or null for none

    // Past the clip's size bound: nothing of it is kept.
    QTest::newRow("writes forever, fast") << Answer::Flood << 1 << 30000 << true << QByteArray();
    // Small pieces never extend the read past its overall bound.
    QTest::newRow("writes forever, slowly") << Answer::Trickle << 1 << 8000 << false << QByteArray();
    // The end of the pipe is the end of the data, however short.
    QTest::newRow("closes early") << Answer::CloseEarly << 1 << 900 << false << QByteArray("par\0", 4);
    // Each of many types answers promptly enough, but all of them would take
    // most of a minute: the read ends at its overall bound with what came.
    QTest::newRow("2000 types, each late") << Answer::Late << 2000 << 8000 << false << QByteArray("x\0", 2);
}

void TestWaylandClipboard::readKeepsItsBounds()
{
    QFETCH(Answer, answer);
    QFETCH(int, typeCount);
    QFETCH(int, atMostMs);
    QFETCH(bool, cutOff);
    QFETCH(QByteArray, text);

    const QList<QByteArray> types = manyTypes(typeCount);
    const int before = m_changes;
    TestSource source(answer);
    QVERIFY(source.open(types));
    QTRY_VERIFY_WITH_TIMEOUT(m_changes > before, kBoundMs);
    QElapsedTimer timer;
    timer.start();
    const ClipboardContent content = m_clipboard->read();
    const qint64 took = timer.elapsed();
    QVERIFY2(took < atMostMs, qPrintable(QString::number(took)));
    QCOMPARE(content.cutOff, cutOff);
    QVERIFY(!content.superseded);
    const bool hasText = !content.formats.isEmpty() && content.formats.first().number == 1;
    QCOMPARE(hasText, !text.isNull());
    if (hasText)
        QCOMPARE(content.formats.first().data, text);
    // Not every one of many types had its turn.
    QVERIFY(content.formats.size() < qMax(2, typeCount));
}

void TestWaylandClipboard::survivesAnOfferTooLargeForTheCompositor()
{
    // The offer's 10 000 types reach every data-control client in one burst;
    // a compositor may end the connection of a client that cannot take it
    // all at once (the source's own among them). Whatever it does, the
    // clipboard is there afterwards and works.
    {
        TestSource source(Answer::Late);
        source.open(manyTypes(10000));
        QElapsedTimer timer;
        timer.start();
        m_clipboard->read();
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
    }
    // With the source gone, the next attempt succeeds: at most the longest
    // delay between attempts away.
    QTRY_VERIFY_WITH_TIMEOUT(m_clipboard->connected(), 4 * kBoundMs);
    copyIsCaptured("danach");
}

void TestWaylandClipboard::reconnectsWhenTheCompositorComesBack()
{
    if (qEnvironmentVariableIsEmpty("ROVAN_WITH_SWAY"))
        QSKIP("the compositor can be replaced only under scripts/with-sway");
    QList<bool> connection;
    m_clipboard->onConnectionChanged = [&connection](bool connected) { connection.append(connected); };
    QByteArray said;
    {
        StderrCapture capture;
        QVERIFY(swayCommand(QStringLiteral("--stop")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_clipboard->connected(), kBoundMs);
        // While it is gone nothing is captured or served, and nothing waits.
        QVERIFY(m_clipboard->hasMarker());
        QVERIFY(m_clipboard->read().formats.isEmpty());
        m_clipboard->setContent({{1, {}, QByteArray("meanwhile") + '\0'}}, false);
        QVERIFY(swayCommand(QStringLiteral("--start")));
        // The first attempt comes after a second, the later ones further apart.
        QTRY_VERIFY_WITH_TIMEOUT(m_clipboard->connected(), 4 * kBoundMs);
        said = capture.text();
    }
    QCOMPARE(connection, QList<bool>({false, true}));
    QCOMPARE(said.count("clipboard connection was lost"), 1);
    QCOMPARE(said.count("clipboard connection is back"), 1);

    // It watches and serves again, on the new compositor.
    copyIsCaptured("wieder da");
    if (QTest::currentTestFailed())
        return;
    m_clipboard->setContent({{1, {}, QByteArray("served again") + '\0'}}, false);
    QCOMPARE(runTool(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}), QByteArray("served again"));
}

QTEST_GUILESS_MAIN(TestWaylandClipboard)
#include "tst_waylandclipboard.moc"
