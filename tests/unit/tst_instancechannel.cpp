#include "activation/InstanceClient.h"
#include "activation/InstanceServer.h"
#include "activation/InstanceSocketPlace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rovan;

Q_DECLARE_METATYPE(std::optional<uid_t>)
Q_DECLARE_METATYPE(rovan::InstanceRequest)

namespace {

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

// A peer that sends what a test tells it, byte for byte, and reads what
// comes back. It never blocks: a server whose queue is full leaves it unconnected.
class RawPeer
{
public:
    explicit RawPeer(const QString &path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        const sockaddr_un address = addressOf(path);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawPeer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool connected() const { return m_connected; }
    void send(const QByteArray &bytes) { QCOMPARE(::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    // Whether the server has closed the connection, and what it sent before.
    bool closedByServer()
    {
        char chunk[64];
        const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0)
            m_received.append(chunk, got);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    QByteArray received() const { return m_received; }
    // Reads what the server sent so far and gives all of it.
    QByteArray receivedSoFar()
    {
        closedByServer();
        return m_received;
    }
    void close()
    {
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_connected = false;
    QByteArray m_received;
};

// The client's hand-over runs on a thread of its own: the server answers
// from this thread's event loop. A request taken is carried out once the
// server reads the go-ahead, which this waits for too.
HandOver handOverWhileServing(InstanceServer &server, const QString &path, InstanceRequest request,
                              int timeoutMs = kHandOverBoundMs)
{
    QSignalSpy carriedOut(&server, &InstanceServer::requested);
    std::future<HandOver> result =
        std::async(std::launch::async, [&] { return handOverRequest(path, request, timeoutMs); });
    const QDeadlineTimer bound(timeoutMs + 2000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !bound.hasExpired())
        QTest::qWait(5);
    const HandOver handOver = result.get();
    if (handOver == HandOver::Taken && !QTest::qWaitFor([&] { return !carriedOut.isEmpty(); }, 2000))
        qWarning("a request taken was not carried out");
    return handOver;
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Sets the process's umask for one scope.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// A socket file that nobody listens on any more, as a crashed copy leaves it.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A server listening and serving on a socket, and the requests it reported.
struct Serving {
    explicit Serving(const QString &path) : listening(server.listen(path) == InstanceServer::Listen::Listening)
    {
        server.start();
    }
    InstanceServer server;
    bool listening;
    QSignalSpy requested{&server, &InstanceServer::requested};
};

} // namespace

class TestInstanceChannel : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString socketPath() const { return m_dir.filePath(QStringLiteral("rovan-clipboard.socket")); }

private slots:
    void init() { QFile::remove(socketPath()); }

    void requestReachesTheHandler_data()
    {
        QTest::addColumn<InstanceRequest>("request");
        QTest::newRow("toggle") << InstanceRequest::Toggle;
        QTest::newRow("show") << InstanceRequest::Show;
    }
    void requestReachesTheHandler()
    {
        QFETCH(InstanceRequest, request);
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        QSignalSpy &requested = serving.requested;
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), request), HandOver::Taken);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<InstanceRequest>(), request);
    }

    // Requests wait in the queue until the program is ready to act on them.
    void requestSentBeforeTheStartIsTakenAtTheStart()
    {
        InstanceServer server;
        QCOMPARE(server.listen(socketPath()), InstanceServer::Listen::Listening);
        QSignalSpy requested(&server, &InstanceServer::requested);
        RawPeer early(socketPath());
        QVERIFY(early.connected());
        early.send("toggle\n");
        QCoreApplication::processEvents();
        QCOMPARE(requested.size(), 0);
        server.start();
        QTRY_COMPARE(early.receivedSoFar(), QByteArray(kRequestTakenLine));
        early.send(kGoAheadLine);
        QTRY_COMPARE(requested.size(), 1);
        QTRY_VERIFY(early.closedByServer());
    }

    void noServerMeansNoCopyRunning()
    {
        QCOMPARE(handOverRequest(socketPath(), InstanceRequest::Show, 1000), HandOver::NoCopyRunning);
        QVERIFY(makeStaleSocket(socketPath()));
        QCOMPARE(handOverRequest(socketPath(), InstanceRequest::Show, 1000), HandOver::NoCopyRunning);
    }

    void linesOutsideTheSetAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("capitals") << QByteArray("TOGGLE\n");
        QTest::newRow("trailing blank") << QByteArray("toggle \n");
        QTest::newRow("carriage return") << QByteArray("show\r\n");
        QTest::newRow("empty line") << QByteArray("\n");
        QTest::newRow("other word") << QByteArray("quit\n");
        QTest::newRow("nul inside") << QByteArray("sh\0ow\n", 6);
        QTest::newRow("overlong, no line break") << QByteArray(4096, 't');
        QTest::newRow("request after a long prefix") << QByteArray(kMaxRequestLineBytes, ' ') + "toggle\n";
    }
    void linesOutsideTheSetAreIgnored()
    {
        QFETCH(QByteArray, bytes);
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        QSignalSpy &requested = serving.requested;
        RawPeer peer(socketPath());
        QVERIFY(peer.connected());
        peer.send(bytes);
        // Dropped at once, well before the bound for silent peers.
        QTRY_VERIFY_WITH_TIMEOUT(peer.closedByServer(), InstanceServer::kReadBoundMs / 2);
        QCOMPARE(peer.received(), QByteArray());
        QCOMPARE(requested.size(), 0);
        // The server goes on serving.
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);
        QCOMPARE(requested.size(), 1);
    }

    void lineSentInPiecesIsTaken()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        QSignalSpy &requested = serving.requested;
        RawPeer peer(socketPath());
        peer.send("tog");
        QCoreApplication::processEvents();
        QVERIFY(!peer.closedByServer());
        peer.send("gle\n");
        QTRY_COMPARE(peer.receivedSoFar(), QByteArray(kRequestTakenLine));
        peer.send("g");
        QCoreApplication::processEvents();
        QVERIFY(!peer.closedByServer());
        peer.send("o\n");
        QTRY_VERIFY(peer.closedByServer());
        QCOMPARE(requested.size(), 1);
    }

    // A peer that connects and stays silent holds nothing up: others are
    // served meanwhile, and it is dropped within the bound.
    void silentPeerIsDroppedWithinTheBound()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        QSignalSpy &requested = serving.requested;
        QElapsedTimer clock;
        clock.start();
        RawPeer silent(socketPath());
        QVERIFY(silent.connected());
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Toggle), HandOver::Taken);
        QTRY_VERIFY_WITH_TIMEOUT(silent.closedByServer(), 2 * InstanceServer::kReadBoundMs);
        QVERIFY2(clock.elapsed() >= InstanceServer::kReadBoundMs - 100, "dropped before its time was up");
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);
        QCOMPARE(requested.size(), 2);
    }

    // Silent peers of the same user hold no request up beyond their bound:
    // while places are left they cost it nothing, more make it wait its turn
    // (at most one bound per round of them), and none turns it away.
    void silentPeersDoNotTurnARequestAway_data()
    {
        QTest::addColumn<int>("silentPeers");
        QTest::addColumn<int>("answeredWithinMs");
        QTest::newRow("8") << 8 << InstanceServer::kReadBoundMs / 2;
        QTest::newRow("one place left") << InstanceServer::kMaxPeers - 1 << InstanceServer::kReadBoundMs / 2;
        QTest::newRow("twice as many as places") << 2 * InstanceServer::kMaxPeers << kHandOverBoundMs;
    }
    void silentPeersDoNotTurnARequestAway()
    {
        QFETCH(int, silentPeers);
        QFETCH(int, answeredWithinMs);
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        std::vector<std::unique_ptr<RawPeer>> flood;
        for (int i = 0; i < silentPeers; ++i) {
            flood.push_back(std::make_unique<RawPeer>(socketPath()));
            QCoreApplication::processEvents();
        }
        QVERIFY(flood.front()->connected());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);
        QVERIFY2(clock.elapsed() < answeredWithinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(serving.requested.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(flood.begin(), flood.end(), [](auto &peer) { return peer->closedByServer(); }),
                                 4 * InstanceServer::kReadBoundMs);
    }

    // More silent peers than the queue holds: the extra ones are turned away
    // by the system, and once the bound has passed the server serves again.
    void floodOfSilentPeersEndsWithTheBound()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        std::vector<std::unique_ptr<RawPeer>> flood;
        for (int i = 0; i < 4 * InstanceServer::kMaxPeers; ++i) {
            flood.push_back(std::make_unique<RawPeer>(socketPath()));
            QCoreApplication::processEvents();
        }
        QVERIFY(flood.front()->connected());
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(flood.begin(), flood.end(), [](auto &peer) { return peer->closedByServer(); }),
                                 4 * InstanceServer::kReadBoundMs);
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);
    }

    // A program that does not answer in time (stopped, or busy) does not
    // carry out the request later: the second start said it was not taken.
    void requestNotAnsweredInTimeIsNotCarriedOut()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        // The server's thread runs no events until the client has given up.
        std::future<HandOver> result = std::async(std::launch::async, [this] {
            return handOverRequest(socketPath(), InstanceRequest::Toggle, 300);
        });
        QVERIFY(result.wait_for(std::chrono::milliseconds(300 + 5000)) == std::future_status::ready);
        QCOMPARE(result.get(), HandOver::NotTaken);
        // Running again, it finds the request and its peer gone, and serves
        // the next one.
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);
        QTRY_COMPARE(serving.server.peerCount(), 0);
        QCOMPARE(serving.requested.size(), 1);
        QCOMPARE(serving.requested.first().first().value<InstanceRequest>(), InstanceRequest::Show);
    }

    // A peer that was answered but never gave the go-ahead: nothing is done.
    void requestWithdrawnAfterTheAnswerIsNotCarriedOut()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        RawPeer peer(socketPath());
        peer.send("toggle\n");
        QTRY_COMPARE(peer.receivedSoFar(), QByteArray(kRequestTakenLine));
        QCOMPARE(serving.server.peerCount(), 1);
        peer.close();
        QTRY_COMPARE(serving.server.peerCount(), 0);
        QCOMPARE(serving.requested.size(), 0);
    }

    // The go-ahead arrived while the program was stopped past the peer's
    // bound: the second start already said the request was taken, so it is
    // carried out.
    void goAheadSentBeforeAStopIsCarriedOut()
    {
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        RawPeer peer(socketPath());
        peer.send("toggle\n");
        QTRY_COMPARE(peer.receivedSoFar(), QByteArray(kRequestTakenLine));
        peer.send(kGoAheadLine);
        // Stopped: the peer's bound passes with no event run.
        QThread::msleep(InstanceServer::kReadBoundMs + 200);
        QTRY_COMPARE(serving.requested.size(), 1);
        QTRY_VERIFY(peer.closedByServer());
    }

    void onlyTheSameUserIsHeard_data()
    {
        QTest::addColumn<std::optional<uid_t>>("peer");
        QTest::addColumn<bool>("heard");
        const uid_t own = ::geteuid();
        QTest::newRow("same user") << std::optional<uid_t>(own) << true;
        QTest::newRow("next user id") << std::optional<uid_t>(own + 1) << false;
        QTest::newRow("nobody") << std::optional<uid_t>(own == 65534 ? 65533 : 65534) << false;
        if (own != 0)
            QTest::newRow("root") << std::optional<uid_t>(0) << false;
        QTest::newRow("unknown") << std::optional<uid_t>() << false;
    }
    void onlyTheSameUserIsHeard()
    {
        QFETCH(std::optional<uid_t>, peer);
        QFETCH(bool, heard);
        Serving serving(socketPath());
        QVERIFY(serving.listening);
        serving.server.peerUid = [peer](int) { return peer; };
        QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Toggle),
                 heard ? HandOver::Taken : HandOver::NotTaken);
        QCOMPARE(serving.requested.size(), heard ? 1 : 0);
    }

    void staleSocketIsReplaced()
    {
        QVERIFY(makeStaleSocket(socketPath()));
        {
            Serving serving(socketPath());
            QVERIFY(serving.listening);
            QCOMPARE(handOverWhileServing(serving.server, socketPath(), InstanceRequest::Show), HandOver::Taken);

            // A live one is not: the second server learns that a copy runs.
            InstanceServer second;
            QCOMPARE(second.listen(socketPath()), InstanceServer::Listen::InUse);
        }
        // The program's end takes its socket with it.
        QVERIFY(!QFileInfo::exists(socketPath()));
    }

    void fileInTheWayIsLeftAlone()
    {
        QFile file(socketPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
        file.close();
        InstanceServer server;
        QCOMPARE(server.listen(socketPath()), InstanceServer::Listen::Failed);
        QVERIFY(server.problem().contains(socketPath()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }

    void socketIsOwnerOnlyWhateverTheUmask()
    {
        const Umask open(0);
        InstanceServer server;
        QCOMPARE(server.listen(socketPath()), InstanceServer::Listen::Listening);
        QCOMPARE(modeOf(socketPath()) & 0777, mode_t(0600));
    }

    // Where the socket goes: the runtime folder when it is private, else a
    // private folder of its own.
    void socketPlace_data()
    {
        QTest::addColumn<mode_t>("runtimeMode"); // 0: no runtime folder given
        QTest::addColumn<bool>("runtimeForeign");
        QTest::addColumn<QString>("fallbackState"); // "", "foreign", "link", "open"
        QTest::addColumn<QString>("expectedFolder"); // "runtime", "fallback" or "" (no place)
        QTest::newRow("private runtime folder") << mode_t(0700) << false << QString() << QStringLiteral("runtime");
        QTest::newRow("no runtime folder") << mode_t(0) << false << QString() << QStringLiteral("fallback");
        QTest::newRow("runtime folder open to the group") << mode_t(0750) << false << QString() << QStringLiteral("fallback");
        QTest::newRow("runtime folder open to all") << mode_t(0777) << false << QString() << QStringLiteral("fallback");
        QTest::newRow("fallback folder is a link") << mode_t(0) << false << QStringLiteral("link") << QString();
        QTest::newRow("fallback folder open to all") << mode_t(0) << false << QStringLiteral("open") << QString();
        if (::geteuid() == 0) {
            QTest::newRow("runtime folder of another user") << mode_t(0700) << true << QString() << QStringLiteral("fallback");
            QTest::newRow("fallback folder of another user") << mode_t(0) << false << QStringLiteral("foreign") << QString();
        }
    }
    void socketPlace()
    {
        QFETCH(mode_t, runtimeMode);
        QFETCH(bool, runtimeForeign);
        QFETCH(QString, fallbackState);
        QFETCH(QString, expectedFolder);
        const uid_t uid = ::geteuid();
        const uid_t other = uid == 65534 ? 65533 : 65534;
        QTemporaryDir root;
        const QString runtime = root.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), runtimeMode ? runtimeMode : 0700) == 0);
        if (runtimeForeign)
            QVERIFY(::chown(QFile::encodeName(runtime).constData(), other, gid_t(-1)) == 0);
        const QString parent = root.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(parent));
        const QString fallback = QDir(parent).filePath(QStringLiteral("rovan-clipboard-%1").arg(uid));
        const QByteArray fallbackName = QFile::encodeName(fallback);
        if (fallbackState == QLatin1String("link")) {
            QVERIFY(QFile::link(runtime, fallback)); // to a private folder, even
        } else if (fallbackState == QLatin1String("open")) {
            QVERIFY(::mkdir(fallbackName.constData(), 0700) == 0 && ::chmod(fallbackName.constData(), 0777) == 0);
        } else if (fallbackState == QLatin1String("foreign")) {
            QVERIFY(::mkdir(fallbackName.constData(), 0700) == 0 && ::chown(fallbackName.constData(), other, gid_t(-1)) == 0);
        }

        const Umask open(0);
        const InstanceSocketPlace place = instanceSocketPlace(runtimeMode ? QFile::encodeName(runtime) : QByteArray(),
                                                              ":7.0", uid, parent);
        if (expectedFolder.isEmpty()) {
            QVERIFY2(place.path.isEmpty(), qPrintable(place.path));
            QVERIFY(place.problem.contains(fallback));
            return;
        }
        const QString folder = expectedFolder == QLatin1String("runtime") ? runtime : fallback;
        QCOMPARE(place.path, QDir(folder).filePath(QStringLiteral("rovan-clipboard-_7.socket")));
        QVERIFY(isPrivateFolder(folder, uid));
        QCOMPARE(modeOf(folder), expectedFolder == QLatin1String("runtime") ? runtimeMode : mode_t(0700));
        InstanceServer server;
        QCOMPARE(server.listen(place.path), InstanceServer::Listen::Listening);
        QCOMPARE(modeOf(place.path) & 0777, mode_t(0600));
    }

    // Each display has its copy: the socket's name carries it.
    void socketNameFollowsTheDisplay_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QString>("name");
        QTest::newRow("X display") << QByteArray(":0") << QStringLiteral("rovan-clipboard-_0.socket");
        QTest::newRow("X display and screen") << QByteArray(":0.1") << QStringLiteral("rovan-clipboard-_0.socket");
        QTest::newRow("remote X display") << QByteArray("host.lan:10.0") << QStringLiteral("rovan-clipboard-host.lan_10.socket");
        QTest::newRow("Wayland display") << QByteArray("wayland-1") << QStringLiteral("rovan-clipboard-wayland-1.socket");
        QTest::newRow("Wayland display as a path") << QByteArray("/run/user/1000/wayland-0")
                                                   << QStringLiteral("rovan-clipboard-_run_user_1000_wayland-0.socket");
        QTest::newRow("none") << QByteArray() << QStringLiteral("rovan-clipboard.socket");
    }
    void socketNameFollowsTheDisplay()
    {
        QFETCH(QByteArray, display);
        QFETCH(QString, name);
        const InstanceSocketPlace place =
            instanceSocketPlace(QFile::encodeName(m_dir.path()), display, ::geteuid(), m_dir.path());
        QCOMPARE(place.path, m_dir.filePath(name));
    }

    // Two compositors name their displays alike in their own runtime
    // folders: away from those folders their copies keep apart.
    void waylandSessionsKeepApartInTheFallbackFolder()
    {
        QTemporaryDir root;
        QStringList paths;
        for (const char *session : {"session-a", "session-b"}) {
            const QString runtime = root.filePath(QLatin1String(session));
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0755) == 0); // not private: not used
            const InstanceSocketPlace place =
                instanceSocketPlace(QFile::encodeName(runtime), "wayland-1", ::geteuid(), root.path());
            QVERIFY2(place.path.contains(QLatin1String("rovan-clipboard-wayland-1-")), qPrintable(place.path + place.problem));
            paths << place.path;
        }
        QVERIFY(paths[0] != paths[1]);
        // An X display names its server wherever the socket goes.
        const QString runtime = root.filePath(QStringLiteral("session-a"));
        QCOMPARE(QFileInfo(instanceSocketPlace(QFile::encodeName(runtime), ":3", ::geteuid(), root.path()).path).fileName(),
                 QStringLiteral("rovan-clipboard-_3.socket"));
    }

    void overlongPathIsAProblem()
    {
        const QString deep = m_dir.filePath(QString(kMaxSocketPathBytes, QLatin1Char('d')));
        QVERIFY(QDir().mkdir(deep));
        QVERIFY(::chmod(QFile::encodeName(deep).constData(), 0700) == 0);
        const InstanceSocketPlace place = instanceSocketPlace(QFile::encodeName(deep), ":0", ::geteuid(), deep);
        QVERIFY(place.path.isEmpty());
        QVERIFY2(place.problem.contains(QLatin1String("too long")), qPrintable(place.problem));
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
