#include "StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

// Clipboard history holds passwords and private letters: the store's files
// and folders are for their owner only, whatever the umask says.
static constexpr mode_t kFileMode = 0600;
static constexpr mode_t kFolderMode = 0700;
static constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void makeFolder(const QString &path)
{
    // The missing folders from the outermost in, so each one is made 0700.
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath());
         !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink(); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), kFolderMode) != 0)
            return;
        ::chmod(native.constData(), kFolderMode); // the umask may have taken bits away
    }
}

// A file may only be made writable when it is a regular file (a link may
// lead to a device or another user's file).
static void makeWritable(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink() && info.isFile() && !info.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

namespace {

std::mutex s_linksMutex;
QSet<QString> s_reportedLinks;
std::function<void(const QString &)> s_linkHandler;

// A link where a store file should be: told to the handler once per name.
void noteLinked(const QString &path)
{
    std::function<void(const QString &)> handler;
    {
        const std::lock_guard lock(s_linksMutex);
        if (s_reportedLinks.contains(path))
            return;
        s_reportedLinks.insert(path);
        handler = s_linkHandler;
    }
    if (handler)
        handler(path);
}

} // namespace

void setLinkedStoreFileHandler(std::function<void(const QString &path)> handler)
{
    const std::lock_guard lock(s_linksMutex);
    s_linkHandler = std::move(handler);
    s_reportedLinks.clear();
}

// Opens a regular file and nothing else. O_NONBLOCK keeps a FIFO from
// blocking the open; the type is checked on the opened descriptor, so what
// was checked is what is read. Returns the descriptor in blocking mode, or -1.
static int openRegular(const QString &path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    // A write never goes through a link: the link's target may be any file.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    const int common = O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (writes ? O_NOFOLLOW : 0);
    bool created = false;
    int fd = -1;
    if (flags & O_CREAT) {
        fd = ::open(native.constData(), (flags | O_EXCL | common), kFileMode);
        created = fd >= 0;
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        fd = ::open(native.constData(), (flags & ~O_CREAT) | common);
    if (fd < 0) {
        if (writes && errno == ELOOP)
            noteLinked(path);
        return -1;
    }
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (created)
        ::fchmod(fd, kFileMode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

static bool openOnDescriptor(QFile &file, int flags, QIODevice::OpenMode mode)
{
    const int fd = openRegular(file.fileName(), flags);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool openStoreFile(QFile &file)
{
    makeWritable(file.fileName());
    return openOnDescriptor(file, O_RDWR | O_CREAT, QIODevice::ReadWrite);
}

bool renameStoreFile(const QString &from, const QString &to)
{
    const QByteArray target = QFile::encodeName(to);
    struct stat status {
    };
    if (::lstat(target.constData(), &status) == 0)
        return false;
    return ::rename(QFile::encodeName(from).constData(), target.constData()) == 0;
}

bool openStoreFileForReading(QFile &file)
{
    return openOnDescriptor(file, O_RDONLY, QIODevice::ReadOnly);
}

QByteArray readWholeFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!openStoreFileForReading(file))
        return {};
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
}

bool commitSaveFile(QSaveFile &file)
{
    // QSaveFile::commit() alone ignores a failed flush of buffered data and a
    // failed sync: on a full disk it would put a cut or empty file in place.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool openSaveFile(QSaveFile &file)
{
    // QSaveFile follows a link to its target: only a regular file is ever
    // replaced, never a device, FIFO or socket under a store name, and never
    // the target of a link (which counts as a damaged store file).
    const QFileInfo existing(file.fileName());
    if (existing.isSymLink())
        noteLinked(file.fileName());
    if (existing.isSymLink() || (existing.exists() && !existing.isFile()))
        return false;
    makeWritable(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(kFilePermissions)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

static bool replaceContent(const QString &path, const QByteArray &content, bool sync)
{
    QSaveFile file(path);
    if (!openSaveFile(file))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    if (sync)
        return commitSaveFile(file);
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool replaceFileContent(const QString &path, const QByteArray &content)
{
    return replaceContent(path, content, true);
}

bool replaceMemoContent(const QString &path, const QByteArray &content)
{
    // A memo of the same size is overwritten in place: one write of a few
    // bytes at the start of a file happens whole or not at all, and costs a
    // tenth of writing a new file beside it.
    makeWritable(path);
    const int fd = openRegular(path, O_WRONLY);
    if (fd >= 0) {
        struct stat status {
        };
        const bool sameSize = ::fstat(fd, &status) == 0 && status.st_size == content.size();
        const bool written =
            sameSize && ::pwrite(fd, content.constData(), size_t(content.size()), 0) == content.size();
        ::close(fd);
        if (written)
            return true;
    }
    return replaceContent(path, content, false);
}

// Copies what is left of the source into the target, in the kernel where the
// file system can, else through a buffer.
static bool copyContent(int source, int target)
{
    for (;;) {
        const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied < 0)
            break;
    }
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), size_t(chunk.size()));
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(target, chunk.constData() + done, size_t(got - done));
            if (written <= 0)
                return false;
            done += written;
        }
    }
}

bool copyStoreFile(const QString &from, const QString &to, bool sync)
{
    QFile source(from);
    if (!openStoreFileForReading(source))
        return false;
    if (sync) {
        QSaveFile target(to);
        if (!openSaveFile(target))
            return false;
        if (!target.flush() || !copyContent(source.handle(), target.handle())) {
            target.cancelWriting();
            return false;
        }
        return commitSaveFile(target);
    }
    // A staging copy under a name of its own, put in place later by a rename.
    const QByteArray native = QFile::encodeName(to);
    const int target =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (target < 0)
        return false;
    const bool copied = ::fchmod(target, kFileMode) == 0 && copyContent(source.handle(), target);
    if (::close(target) != 0 || !copied) {
        ::unlink(native.constData());
        return false;
    }
    return true;
}

bool syncStoreFiles(const QStringList &paths)
{
    bool synced = true;
    QList<int> opened;
    QStringList folders;
    for (const QString &path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            synced = synced && errno == ENOENT;
            continue;
        }
        // Starts the writing out without waiting for it.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        opened.append(fd);
        const QString folder = QFileInfo(path).path();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (int fd : std::as_const(opened)) {
        synced = ::fdatasync(fd) == 0 && synced;
        ::close(fd);
    }
    // The new names: a rename or removal noted after this relies on them.
    for (const QString &folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        synced = fd >= 0 && ::fsync(fd) == 0 && synced;
        if (fd >= 0)
            ::close(fd);
    }
    return synced;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace rovan
