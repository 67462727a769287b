#pragma once

#include "InstanceRequest.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace rovan {

// The running copy's end of the instance socket: a second start hands it
// --toggle or --show here. Only peers of the same user are heard, each may
// send one short line from a fixed set within a bound of its own, and
// nothing a peer does (or fails to do) holds up the program or another peer:
// every read is non-blocking. A request is answered, and carried out only
// once the peer gives the go-ahead: a second start that gave up waiting
// (and said so) never finds it done after all.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    // How long a peer may take to send its line, and then its go-ahead,
    // before it is dropped.
    static constexpr int kReadBoundMs = 1000;
    // Peers served at once; more wait in the queue until one is done.
    static constexpr int kMaxPeers = 32;

    enum class Listen {
        Listening, // the socket is ours
        InUse,     // another running copy answers on it
        Failed,    // see problem()
    };

    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Makes the socket at the path, readable and writable by the owner only,
    // in place of a stale one that nobody answers on. Peers wait in the
    // queue until start().
    Listen listen(const QString &path);
    // From now on requests are taken and reported.
    void start();
    QString problem() const { return m_problem; }
    // Peers connected and not yet done with.
    qsizetype peerCount() const { return m_peers.size(); }

    // The user id of a connected peer; nothing when it cannot be told. Reads
    // the socket's peer credentials unless a test hands in another answer.
    std::function<std::optional<uid_t>(int fd)> peerUid;

signals:
    void requested(rovan::InstanceRequest request);

private:
    class Peer;
    Listen fail(const QString &problem);
    void acceptPeers();
    void readFrom(Peer *peer);
    void takeLines(Peer *peer);
    bool answer(Peer *peer);
    void deadlinePassed(Peer *peer);
    void drop(Peer *peer);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QList<Peer *> m_peers;
    QString m_path;
    dev_t m_device = 0; // the socket file we made: removed at the end only if still there
    ino_t m_inode = 0;
    QString m_problem;
};

} // namespace rovan
