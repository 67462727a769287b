#include "InstanceServer.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace rovan {

namespace {
constexpr mode_t kSocketMode = 0600;
constexpr int kBacklog = InstanceServer::kMaxPeers;

std::optional<uid_t> credentialsOf(int fd)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool addressOf(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

enum class Probe { Answered, Stale, Failed };

// Whether a program listens on the socket file: a crashed copy leaves the
// file behind, and a connection to it is refused.
Probe probe(const sockaddr_un &address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Probe::Failed;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result == 0 || error == EAGAIN) // EAGAIN: listening, with a full queue
        return Probe::Answered;
    if (error == ECONNREFUSED || error == ENOENT)
        return Probe::Stale;
    errno = error;
    return Probe::Failed;
}
} // namespace

// One connected peer: what it sent so far, the request it was answered for,
// and how long it may still take.
class InstanceServer::Peer : public QObject
{
public:
    Peer(int fd, QObject *parent) : QObject(parent), fd(fd), notifier(fd, QSocketNotifier::Read, this)
    {
        deadline.setSingleShot(true);
        deadline.start(kReadBoundMs);
    }
    ~Peer() override { close(); }
    void close()
    {
        notifier.setEnabled(false);
        deadline.stop();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    int fd;
    QSocketNotifier notifier;
    QTimer deadline{this};
    QByteArray line;
    std::optional<InstanceRequest> request;
};

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), peerUid(credentialsOf) {}

InstanceServer::~InstanceServer()
{
    qDeleteAll(m_peers);
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // A copy started after us may have replaced the file: that one stays.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlink(path.constData());
}

InstanceServer::Listen InstanceServer::fail(const QString &problem)
{
    m_problem = problem;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return Listen::Failed;
}

InstanceServer::Listen InstanceServer::listen(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address;
    if (m_fd >= 0 || !addressOf(encoded, address))
        return fail(QStringLiteral("cannot listen on %1").arg(path));
    struct stat info {};
    if (::lstat(encoded.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode))
            return fail(QStringLiteral("%1 is in the way and is not a socket").arg(path));
        switch (probe(address)) {
        case Probe::Answered:
            return Listen::InUse;
        case Probe::Stale:
            ::unlink(encoded.constData());
            break;
        case Probe::Failed:
            return fail(QStringLiteral("%1: %2").arg(path, errorText()));
        }
    }
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return fail(errorText());
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const QString problem = QStringLiteral("%1: %2").arg(path, errorText());
        // Another copy starting at the same moment was quicker.
        if (errno == EADDRINUSE && probe(address) == Probe::Answered) {
            fail({});
            return Listen::InUse;
        }
        return fail(problem);
    }
    // The folder already keeps others out; the socket does too.
    if (::chmod(encoded.constData(), kSocketMode) != 0 || ::lstat(encoded.constData(), &info) != 0 ||
        ::listen(m_fd, kBacklog) != 0) {
        const QString problem = QStringLiteral("%1: %2").arg(path, errorText());
        ::unlink(encoded.constData());
        return fail(problem);
    }
    m_path = path;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return Listen::Listening;
}

void InstanceServer::start()
{
    if (m_fd < 0 || m_notifier)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceServer::acceptPeers);
}

void InstanceServer::acceptPeers()
{
    for (;;) {
        if (m_peers.size() >= kMaxPeers) {
            // The rest wait in the queue; drop() takes them up again.
            m_notifier->setEnabled(false);
            return;
        }
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left (or the system is out of descriptors for now)
        }
        const std::optional<uid_t> uid = peerUid ? peerUid(fd) : std::nullopt;
        if (!uid || *uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        auto *peer = new Peer(fd, this);
        m_peers.append(peer);
        connect(&peer->notifier, &QSocketNotifier::activated, this, [this, peer] { readFrom(peer); });
        connect(&peer->deadline, &QTimer::timeout, this, [this, peer] { deadlinePassed(peer); });
    }
}

void InstanceServer::readFrom(Peer *peer)
{
    while (m_peers.contains(peer)) {
        char chunk[kMaxRequestLineBytes];
        const ssize_t room = kMaxRequestLineBytes - peer->line.size();
        const ssize_t got = ::recv(peer->fd, chunk, size_t(room), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest of the line comes later, or the deadline does
        if (got <= 0) {
            drop(peer); // closed, or broken, before the line was whole
            return;
        }
        peer->line.append(chunk, got);
        takeLines(peer);
    }
}

void InstanceServer::takeLines(Peer *peer)
{
    while (m_peers.contains(peer)) {
        const qsizetype end = peer->line.indexOf('\n');
        if (end < 0) {
            if (peer->line.size() >= kMaxRequestLineBytes)
                drop(peer);
            return;
        }
        const QByteArray line = peer->line.left(end + 1);
        peer->line.remove(0, end + 1);
        if (!peer->request) {
            // The request: answered, and then the go-ahead awaited.
            peer->request = requestOfLine(line.chopped(1));
            if (!peer->request || !answer(peer))
                drop(peer);
            continue;
        }
        const InstanceRequest request = *peer->request;
        const bool goAhead = line == kGoAheadLine;
        drop(peer);
        if (goAhead)
            emit requested(request);
    }
}

bool InstanceServer::answer(Peer *peer)
{
    // The answer fits any socket buffer; a peer that went away misses it.
    const ssize_t length = sizeof kRequestTakenLine - 1;
    if (::send(peer->fd, kRequestTakenLine, size_t(length), MSG_NOSIGNAL | MSG_DONTWAIT) != length)
        return false;
    // The go-ahead gets a bound of its own.
    peer->deadline.start(kReadBoundMs);
    return true;
}

void InstanceServer::deadlinePassed(Peer *peer)
{
    // What came before the deadline still counts: the program may have been
    // held up (stopped, or busy) while the peer's line or go-ahead waited. An
    // answered peer can send nothing more from here on (its send fails), so
    // a go-ahead it sent is either read now or known to it as not taken.
    const bool answered = peer->request.has_value();
    if (answered)
        ::shutdown(peer->fd, SHUT_RD);
    readFrom(peer);
    // Answered just now: the go-ahead has its own bound.
    if (m_peers.contains(peer) && peer->request.has_value() == answered)
        drop(peer);
}

void InstanceServer::drop(Peer *peer)
{
    if (!m_peers.removeOne(peer))
        return;
    peer->close();
    // Not here: this may run inside the peer's own notifier or timer.
    peer->deleteLater();
    // Peers left waiting in the queue while every place was taken.
    if (m_notifier && !m_notifier->isEnabled())
        m_notifier->setEnabled(true);
}

} // namespace rovan
