#pragma once

#include <QString>

#include <memory>

// Two real Syncthing daemons on this machine that share one folder between
// two local folders, as two machines of a user would. Both talk only on the
// loopback address: discovery, relays, NAT, usage and crash reports and
// upgrade checks are off. Every wait has a bound; a failed step leaves its
// reason in error().
namespace e2e {

class SyncthingDaemon;

class SyncthingPair
{
public:
    // Whether the syncthing executable is on the path.
    static bool available();

    // Starts both daemons and shares folderA (on the first) with folderB (on
    // the second); ok() tells whether they are connected and the folder is
    // configured on both sides.
    SyncthingPair(const QString &folderA, const QString &folderB);
    ~SyncthingPair();
    SyncthingPair(const SyncthingPair &) = delete;
    SyncthingPair &operator=(const SyncthingPair &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Each side pauses the other and the connection is gone, or the reverse
    // and they are connected again.
    bool pause(int timeoutMs = 30000);
    bool resume(int timeoutMs = 30000);

    // Both sides scan the folder now, then both are idle, need nothing and
    // know the other has everything. False with the last states seen in
    // error() after the bound.
    bool waitInSync(int timeoutMs = 60000);

    // The process ids of the daemons (for CPU accounting in benchmarks).
    qint64 pidA() const;
    qint64 pidB() const;

private:
    bool connected(bool wanted, int timeoutMs);
    QString m_error;
    std::unique_ptr<SyncthingDaemon> m_a;
    std::unique_ptr<SyncthingDaemon> m_b;
};

} // namespace e2e
