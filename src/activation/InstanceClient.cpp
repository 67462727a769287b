/*
 * Carries one request from a second start to the running copy over a non-blocking Unix stream
 * socket. It connects, sends the request line, reads back exactly the taken answer, then sends the
 * go-ahead. Every wait shares one deadline, so timeoutMs bounds the whole exchange. A missing or
 * refusing socket means no copy runs; any other failure or a wrong answer means the request was
 * not taken.
 */
#include "InstanceClient.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rovan {

namespace {
// A pause while the running copy's queue is full.
constexpr int kQueueFullPauseMs = 10;

// Closes the socket on every return path of handOverRequest; copying is deleted so the descriptor
// is closed only once.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits for the events on the socket until the deadline; false after it.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Connect { Connected, Nobody, Failed };

Connect connectTo(int fd, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return Connect::Connected;
        if (errno == ECONNREFUSED || errno == ENOENT || errno == ENOTDIR)
            return Connect::Nobody;
        // On a non-blocking Unix socket, EAGAIN means the listener's queue is full; after a short
        // pause the connect is tried again until the deadline passes.
        if (errno != EAGAIN && errno != EINTR)
            return Connect::Failed;
        if (deadline.hasExpired())
            return Connect::Failed;
        if (errno == EAGAIN)
            ::poll(nullptr, 0, int(qMin<qint64>(kQueueFullPauseMs, deadline.remainingTime())));
    }
}
} // namespace

HandOver handOverRequest(const QString &socketPath, InstanceRequest request, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that does not fit sun_path with room for its terminating zero cannot be connected to,
    // so it counts as no copy running; the zeroed address supplies the terminator.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return HandOver::NoCopyRunning;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return HandOver::NotTaken;
    switch (connectTo(socket.get(), address, deadline)) {
    case Connect::Connected:
        break;
    case Connect::Nobody:
        return HandOver::NoCopyRunning;
    case Connect::Failed:
        return HandOver::NotTaken;
    }

    const QByteArray line = requestLine(request);
    qsizetype sent = 0;
    while (sent < line.size()) {
        // MSG_NOSIGNAL keeps a peer that closed early from raising SIGPIPE, and a full send buffer
        // waits for room within the same deadline.
        const ssize_t n = ::send(socket.get(), line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && waitFor(socket.get(), POLLOUT, deadline))
            continue;
        else
            return HandOver::NotTaken;
    }

    const QByteArray taken(kRequestTakenLine);
    QByteArray answer;
    while (answer.size() < taken.size()) {
        if (!waitFor(socket.get(), POLLIN, deadline))
            return HandOver::NotTaken;
        char chunk[sizeof kRequestTakenLine];
        // Asks only for the bytes still missing, so nothing past the answer is read; a closed
        // connection or a hard error before the whole answer arrives means not taken.
        const ssize_t n = ::recv(socket.get(), chunk, size_t(taken.size() - answer.size()), 0);
        if (n > 0)
            answer.append(chunk, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            return HandOver::NotTaken;
    }
    if (answer != taken)
        return HandOver::NotTaken;
    // The go-ahead: the running copy carries the request out once it reads
    // it. A copy that has given up on us makes the send fail.
    const qsizetype goAhead = sizeof kGoAheadLine - 1;
    for (;;) {
        const ssize_t n = ::send(socket.get(), kGoAheadLine, size_t(goAhead), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == goAhead ? HandOver::Taken : HandOver::NotTaken;
    }
}

} // namespace rovan
