/*
 * Runs two syncthing daemons on the loopback address, each with a temporary home, its own
 * configuration and an authenticated REST interface. SyncthingPair gives them four distinct ports,
 * starts both, tells each about the other and shares one folder id between the two given paths,
 * then waits for them to connect. After that, pause, resume and waitInSync drive and watch the
 * pair through REST calls. A failure records a message in m_error and stops the remaining setup;
 * later steps keep any earlier message or replace it with a newer failure.
 */
#include "SyncthingPair.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <array>

#include <csignal>
#include <sys/prctl.h>

namespace e2e {

namespace {

// Both daemons use this id, so they treat their two local paths as one shared folder.
const QString kFolderId = QStringLiteral("rovan-library");

// Free loopback ports, all held open until every one is chosen so that no
// two are the same. The daemons bind them a moment later.
std::array<int, 4> freePorts()
{
    // Port 0 lets the system choose; every listener stays open until the array is destroyed on
    // return, so the four ports are distinct.
    std::array<std::unique_ptr<QTcpServer>, 4> servers;
    std::array<int, 4> ports{};
    for (size_t i = 0; i < servers.size(); ++i) {
        servers[i] = std::make_unique<QTcpServer>();
        servers[i]->listen(QHostAddress::LocalHost, 0);
        ports[i] = servers[i]->serverPort();
    }
    return ports;
}

QByteArray randomKey()
{
    // Sixty-two characters; sizeof counts the terminating NUL, which the -1 keeps out of the draw;
    // the key is 32 characters long.
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray key;
    for (int i = 0; i < 32; ++i)
        key += kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet) - 1)];
    return key;
}

// Runs syncthing to its end (bounded); its standard output, or empty.
QString runSyncthing(const QStringList &arguments, const QProcessEnvironment &environment)
{
    // Waits up to thirty seconds; when that passes, the process is killed and an empty string is
    // returned; standard error is not returned.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("syncthing"), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Joins the keys as "state=idle needTotalItems=0"; a missing key shows as "key=" with nothing
// after it.
QString compact(const QJsonObject &object, const QStringList &keys)
{
    QStringList parts;
    for (const QString &key : keys)
        parts << key + QLatin1Char('=') + object.value(key).toVariant().toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

// One daemon with a home folder of its own and its REST interface.
class SyncthingDaemon
{
public:
    SyncthingDaemon(const QString &name, int guiPort, int syncPort);
    ~SyncthingDaemon();
    SyncthingDaemon(const SyncthingDaemon &) = delete;
    SyncthingDaemon &operator=(const SyncthingDaemon &) = delete;

    // Generates the keys, writes the configuration and starts the daemon;
    // true once its REST interface answers.
    bool start(QString *error);
    QString deviceId() const { return m_deviceId; }
    QString listenAddress() const;
    qint64 pid() const { return m_process.processId(); }

    // A REST call; the reply's JSON object, or an error (HTTP status or
    // transport) in *error. Bounded by timeoutMs.
    QJsonObject call(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body = {},
                     QString *error = nullptr, int timeoutMs = 10000);
    // The last lines of its log, for failure messages.
    QString logTail() const;

private:
    QString m_name;
    int m_guiPort;
    int m_syncPort;
    // A random key made for each daemon, written into its configuration and sent as X-API-Key with
    // every call.
    QByteArray m_apiKey;
    QString m_deviceId;
    QTemporaryDir m_home;
    QProcess m_process;
    QNetworkAccessManager m_network;
};

SyncthingDaemon::SyncthingDaemon(const QString &name, int guiPort, int syncPort)
    : m_name(name), m_guiPort(guiPort), m_syncPort(syncPort), m_apiKey(randomKey())
{
    // The REST interface is on the loopback address: never through a proxy.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

SyncthingDaemon::~SyncthingDaemon()
{
    // Ends the daemon on destruction: it is asked to terminate, killed after ten seconds without
    // an exit, then reaped.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString SyncthingDaemon::listenAddress() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_syncPort);
}

// The order matters: generate makes the keys in the home folder, serve --device-id reads the id
// from them, the configuration written below then replaces the generated one, and only then is the
// daemon served.
bool SyncthingDaemon::start(QString *error)
{
    const QString home = m_home.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing outside the temporary home: no default folder in ~/Sync, no
    // monitor process that restarts the daemon, no upgrade.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
    // The daemon runs itself as a child of a monitor unless told it is
    // already monitored; the monitor would outlive a killed test.
    environment.insert(QStringLiteral("STMONITORED"), QStringLiteral("yes"));

    runSyncthing({QStringLiteral("generate"), QStringLiteral("--home=") + home,
                  QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing")},
                 environment);
    // This run prints the device id and ends; trimming removes the trailing newline.
    m_deviceId = runSyncthing({QStringLiteral("serve"), QStringLiteral("--home=") + home,
                               QStringLiteral("--device-id")},
                              environment)
                     .trimmed();
    // Fewer than seven characters counts as no id; the empty output of a failed or timed-out run
    // falls here.
    if (m_deviceId.size() < 7) {
        *error = m_name + QStringLiteral(": syncthing generated no device id");
        return false;
    }

    // The whole configuration is ours: options left out take their defaults.
    const QString config = QStringLiteral(R"(<configuration version="36">
    <device id="%1" name="%2" compression="metadata" introducer="false"><address>dynamic</address></device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:%3</address>
        <apikey>%4</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%5</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <setLowPriority>false</setLowPriority>
    </options>
</configuration>
)")
                               .arg(m_deviceId, m_name)
                               .arg(m_guiPort)
                               .arg(QString::fromLatin1(m_apiKey))
                               .arg(m_syncPort);
    QFile file(QDir(home).filePath(QStringLiteral("config.xml")));
    // Opening the file or writing to it fails the start with a message naming this daemon.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config.toUtf8()) < 0) {
        *error = m_name + QStringLiteral(": cannot write the configuration");
        return false;
    }
    file.close();

    m_process.setProcessEnvironment(environment);
    // A test ended by its time limit leaves no daemon behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Output and errors both go to syncthing.log in the home folder, which is the file logTail
    // reads.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(QDir(home).filePath(QStringLiteral("syncthing.log")));
    m_process.start(QStringLiteral("syncthing"),
                    {QStringLiteral("serve"), QStringLiteral("--home=") + home,
                     QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                     QStringLiteral("--no-upgrade"), QStringLiteral("--no-default-folder")});
    if (!m_process.waitForStarted(10000)) {
        *error = m_name + QStringLiteral(": syncthing did not start");
        return false;
    }
    // It measures its hashing speed before it listens: a second or two.
    QString last;
    // Pings every poll with a two-second bound; last keeps the latest error for the message, and a
    // daemon that has exited ends the wait at once.
    const bool up = QTest::qWaitFor(
        [&] {
            if (m_process.state() == QProcess::NotRunning)
                return true;
            last.clear();
            call("GET", QStringLiteral("/rest/system/ping"), {}, &last, 2000);
            return last.isEmpty();
        },
        60000);
    if (!up || m_process.state() == QProcess::NotRunning) {
        *error = m_name +
                 QStringLiteral(": the REST interface did not answer (%1); log:\n%2").arg(last, logTail());
        return false;
    }
    return true;
}

// The transfer timeout bounds the request itself, and the outer wait allows one more second before
// aborting. A failure sets *error, when given, to the verb, the path, the problem and the first
// 200 bytes of the body, and returns an empty object. A reply that is not a JSON object also gives
// an empty object, but with no error. The reply is deleted when the call returns.
QJsonObject SyncthingDaemon::call(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body,
                                  QString *error, int timeoutMs)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_guiPort).arg(pathAndQuery)));
    request.setRawHeader("X-API-Key", m_apiKey);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, body));
    // qWaitFor processes events, which lets the network reply make progress while it waits.
    const bool finished = QTest::qWaitFor([&] { return reply->isFinished(); }, timeoutMs + 1000);
    QString problem;
    if (!finished) {
        reply->abort();
        problem = QStringLiteral("no answer");
    } else if (reply->error() != QNetworkReply::NoError) {
        problem = reply->errorString();
    }
    const QByteArray data = finished ? reply->readAll() : QByteArray();
    if (!problem.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("%1 %2: %3 %4")
                    .arg(QString::fromLatin1(verb), pathAndQuery, problem, QString::fromUtf8(data.left(200)));
        return {};
    }
    return QJsonDocument::fromJson(data).object();
}

QString SyncthingDaemon::logTail() const
{
    QFile log(QDir(m_home.path()).filePath(QStringLiteral("syncthing.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = log.readAll();
    // Only the last 3000 bytes are kept, so failure messages stay short.
    return QString::fromUtf8(all.right(3000));
}

bool SyncthingPair::available()
{
    // Looks the executable up on PATH.
    return !QStandardPaths::findExecutable(QStringLiteral("syncthing")).isEmpty();
}

SyncthingPair::SyncthingPair(const QString &folderA, const QString &folderB)
{
    // Machine A gets ports 0 (REST) and 1 (sync), and machine B gets ports 2 and 3.
    const std::array<int, 4> ports = freePorts();
    m_a = std::make_unique<SyncthingDaemon>(QStringLiteral("machine-a"), ports[0], ports[1]);
    m_b = std::make_unique<SyncthingDaemon>(QStringLiteral("machine-b"), ports[2], ports[3]);
    // B is started only when A started; the first failure's message stays in m_error.
    if (!m_a->start(&m_error) || !m_b->start(&m_error))
        return;

    // Each side adds the other as a device at its fixed loopback address, since announcing and
    // relays are off, and then adds the shared folder listing both device ids; an error from the
    // first call skips the second.
    const auto configure = [&](SyncthingDaemon &self, SyncthingDaemon &other, const QString &folder) {
        QDir().mkpath(folder);
        QJsonObject device{{QStringLiteral("deviceID"), other.deviceId()},
                           {QStringLiteral("name"), QStringLiteral("peer")},
                           {QStringLiteral("addresses"), QJsonArray{other.listenAddress()}}};
        self.call("POST", QStringLiteral("/rest/config/devices"), QJsonDocument(device).toJson(), &m_error);
        if (!m_error.isEmpty())
            return false;
        // The watcher reports a change after a second; a rescan every ten
        // seconds catches what it missed.
        QJsonObject shared{{QStringLiteral("id"), kFolderId},
                           {QStringLiteral("label"), QStringLiteral("library")},
                           {QStringLiteral("path"), QDir(folder).absolutePath()},
                           {QStringLiteral("type"), QStringLiteral("sendreceive")},
                           {QStringLiteral("fsWatcherEnabled"), true},
                           {QStringLiteral("fsWatcherDelayS"), 1},
                           {QStringLiteral("rescanIntervalS"), 10},
                           {QStringLiteral("devices"),
                            QJsonArray{QJsonObject{{QStringLiteral("deviceID"), self.deviceId()}},
                                       QJsonObject{{QStringLiteral("deviceID"), other.deviceId()}}}}};
        self.call("POST", QStringLiteral("/rest/config/folders"), QJsonDocument(shared).toJson(), &m_error);
        return m_error.isEmpty();
    };
    if (!configure(*m_a, *m_b, folderA) || !configure(*m_b, *m_a, folderB))
        return;
    // The result is not used here; a timeout leaves its message in m_error.
    connected(true, 60000);
}

SyncthingPair::~SyncthingPair() = default;

qint64 SyncthingPair::pidA() const
{
    return m_a->pid();
}

qint64 SyncthingPair::pidB() const
{
    return m_b->pid();
}

bool SyncthingPair::connected(bool wanted, int timeoutMs)
{
    // A failed REST call gives an empty object, which reads as not connected.
    const auto isConnected = [](SyncthingDaemon &self, SyncthingDaemon &other) {
        const QJsonObject connections = self.call("GET", QStringLiteral("/rest/system/connections"))
                                            .value(QStringLiteral("connections"))
                                            .toObject();
        return connections.value(other.deviceId()).toObject().value(QStringLiteral("connected")).toBool();
    };
    // Both directions must reach the wanted state at the same moment; for wanted false,
    // unreachable daemons count as disconnected.
    const bool reached = QTest::qWaitFor(
        [&] { return isConnected(*m_a, *m_b) == wanted && isConnected(*m_b, *m_a) == wanted; }, timeoutMs);
    // An earlier failure message is kept rather than replaced.
    if (!reached && m_error.isEmpty())
        m_error = QStringLiteral("the daemons did not %1 within %2 ms; logs:\n%3\n---\n%4")
                      .arg(wanted ? QStringLiteral("connect") : QStringLiteral("disconnect"))
                      .arg(timeoutMs)
                      .arg(m_a->logTail(), m_b->logTail());
    return reached;
}

bool SyncthingPair::pause(int timeoutMs)
{
    // Both pause calls are made even if the first fails; m_error holds whichever failure came
    // last, and the wait for the disconnect runs only when no error is recorded.
    m_a->call("POST", QStringLiteral("/rest/system/pause?device=") + m_b->deviceId(), {}, &m_error);
    m_b->call("POST", QStringLiteral("/rest/system/pause?device=") + m_a->deviceId(), {}, &m_error);
    return m_error.isEmpty() && connected(false, timeoutMs);
}

bool SyncthingPair::resume(int timeoutMs)
{
    // Mirrors pause: it resumes each side's view of the other, then waits until both report a
    // connection.
    m_a->call("POST", QStringLiteral("/rest/system/resume?device=") + m_b->deviceId(), {}, &m_error);
    m_b->call("POST", QStringLiteral("/rest/system/resume?device=") + m_a->deviceId(), {}, &m_error);
    return m_error.isEmpty() && connected(true, timeoutMs);
}

bool SyncthingPair::waitInSync(int timeoutMs)
{
    // One deadline covers both the scans and the wait that follows, so the whole call stays within
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    const QString folder = QStringLiteral("?folder=") + kFolderId;
    // A change made a moment ago may wait for the watcher's delay: scan now
    // (the call returns when the scan is done).
    for (SyncthingDaemon *daemon : {m_a.get(), m_b.get()}) {
        QString problem;
        // Each scan gets what is left of the deadline, but never less than one second.
        daemon->call("POST", QStringLiteral("/rest/db/scan") + folder, {}, &problem,
                     int(qMax<qint64>(1000, deadline.remainingTime())));
        if (!problem.isEmpty()) {
            m_error = QStringLiteral("scan failed: ") + problem;
            return false;
        }
    }
    QString states;
    // A side is done when its folder is idle with nothing left to fetch, and it sees the other
    // device as fully complete with no items needed; toInt(-1) makes a missing field count as not
    // done. Each call also appends a summary line to states.
    const auto sideDone = [&](SyncthingDaemon &self, SyncthingDaemon &other, QJsonObject *status) {
        *status = self.call("GET", QStringLiteral("/rest/db/status") + folder);
        const QJsonObject completion = self.call("GET", QStringLiteral("/rest/db/completion") + folder +
                                                            QStringLiteral("&device=") + other.deviceId());
        states += compact(*status, {QStringLiteral("state"), QStringLiteral("needTotalItems"),
                                    QStringLiteral("globalTotalItems"), QStringLiteral("pullErrors")}) +
                  QStringLiteral(" other's completion=") +
                  compact(completion, {QStringLiteral("completion"), QStringLiteral("needItems")}) +
                  QLatin1Char('\n');
        return status->value(QStringLiteral("state")).toString() == QStringLiteral("idle") &&
               status->value(QStringLiteral("needTotalItems")).toInt(-1) == 0 &&
               completion.value(QStringLiteral("completion")).toDouble() >= 100.0 &&
               completion.value(QStringLiteral("needItems")).toInt(-1) == 0;
    };
    // Beyond both sides being done, their global item counts must agree, so that both see the same
    // set of files; a deadline already spent gives a zero wait, which checks the condition once.
    const bool done = QTest::qWaitFor(
        [&] {
            states.clear();
            QJsonObject a, b;
            const bool aDone = sideDone(*m_a, *m_b, &a);
            const bool bDone = sideDone(*m_b, *m_a, &b);
            return aDone && bDone &&
                   a.value(QStringLiteral("globalTotalItems")) == b.value(QStringLiteral("globalTotalItems"));
        },
        int(qMax<qint64>(0, deadline.remainingTime())));
    // The message carries the summary lines from the last poll of both sides.
    if (!done)
        m_error = QStringLiteral("the folder was not in sync within %1 ms; last seen:\n%2")
                      .arg(timeoutMs)
                      .arg(states);
    return done;
}

} // namespace e2e
