/*
 * Watches a set of folders through inotify and reports, folder by folder, the names that changed,
 * through the changed signal. setFolders brings the watches in line with the folders asked for.
 * readEvents runs whenever the notifier finds the descriptor readable. m_folders maps each watch
 * descriptor to its folder. An empty name is added where single names are not known: to every
 * folder after a queue overflow, and to a folder that went away. When inotify cannot be opened,
 * nothing is watched and both methods return at once.
 */
#include "FolderWatch.h"

#include <QFile>
#include <QSet>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace rovan {

namespace {

// IN_CLOSE_WRITE reports a file once its writer closes it, not on every write. IN_ONLYDIR makes a
// watch on anything but a directory fail, and IN_DONT_FOLLOW keeps a symbolic link from being
// followed.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                             IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

constexpr int kMaxReadsPerWake = 16;

} // namespace

FolderWatch::FolderWatch(QObject *parent) : QObject(parent)
{
    // Non-blocking, so the read loop ends with an error once the queue is drained instead of
    // stalling the thread.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderWatch::setFolders(const QStringList &folders)
{
    if (m_fd < 0)
        return;
    // Removes the watches of folders no longer asked for. Folders still wanted keep their watch.
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (folders.contains(it.value())) {
            ++it;
            continue;
        }
        inotify_rm_watch(m_fd, it.key());
        it = m_folders.erase(it);
    }
    for (const QString &folder : folders) {
        // Already-watched folders and duplicates are skipped. A folder whose watch cannot be added
        // is left out and is tried again on the next call.
        if (folder.isEmpty() || m_folders.values().contains(folder))
            continue;
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kEvents);
        if (wd >= 0)
            m_folders.insert(wd, folder);
    }
}

void FolderWatch::readEvents()
{
    QHash<QString, QSet<QString>> changes;
    QSet<QString> lostFolders;
    bool overflow = false;
    // Aligned so the event records can be read in place.
    alignas(inotify_event) char buffer[64 * 1024];
    // A bounded share per wake: with notices pouring in, the window still
    // gets its turn, and the notifier wakes again for the rest.
    for (int reads = 0; reads < kMaxReadsPerWake; ++reads) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is a header followed by len bytes of zero-padded name. The offset moves
            // past both before the record is checked.
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                overflow = true;
                continue;
            }
            const auto folder = m_folders.constFind(event->wd);
            if (folder == m_folders.cend())
                continue;
            // IN_IGNORED arrives when the kernel drops a watch.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                lostFolders.insert(folder.value());
                continue;
            }
            // Events without a name concern the folder itself, which is already covered above.
            if (event->len == 0)
                continue;
            // A set, so a file touched several times is reported once.
            changes[folder.value()].insert(QFile::decodeName(event->name));
        }
    }
    // A folder that went is watched no more: the next setFolders watches
    // whatever stands under its name then.
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (lostFolders.contains(it.value())) {
            inotify_rm_watch(m_fd, it.key());
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
    // Events were lost, so every folder still watched is marked as changed as a whole.
    if (overflow) {
        for (const QString &folder : m_folders)
            changes[folder].insert(QString());
    }
    for (const QString &folder : std::as_const(lostFolders))
        changes[folder].insert(QString());
    // Emits one signal per folder, in no fixed order.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        emit changed(it.key(), QStringList(it.value().cbegin(), it.value().cend()));
}

} // namespace rovan
