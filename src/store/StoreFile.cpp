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

namespace {

std::mutex s_linksMutex;
QSet<QString> s_reportedLinks;
std::function<void(const QString &)> s_linkHandler;
std::function<void(const QString &, const QString &)> s_damagedHandler;
QString s_storeRoot;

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

QString storeRoot()
{
    const std::lock_guard lock(s_linksMutex);
    return s_storeRoot;
}

// Opens a folder of the store (read-only, for the *at calls) so that no
// folder below the store's root is passed through a link; -1 when one is, or
// when the folder cannot be opened. The root itself may be a link: where the
// data lives is the user's choice.
int openStoreFolder(const QString &folder)
{
    const QString root = storeRoot();
    QString reached = folder;
    QStringList steps;
    if (!root.isEmpty() && folder.startsWith(root) &&
        (folder.size() == root.size() || folder.at(root.size()) == QLatin1Char('/'))) {
        reached = root;
        steps = folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    int fd = ::open(QFile::encodeName(reached).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &step : std::as_const(steps)) {
        if (fd < 0)
            break;
        reached += QLatin1Char('/') + step;
        const int next =
            ::openat(fd, QFile::encodeName(step).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
        if (fd < 0 && QFileInfo(reached).isSymLink())
            noteLinked(reached);
    }
    return fd;
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder of a store file, opened by openStoreFolder, and the file's name
// in it. Every write, rename and removal goes through the open folder, so
// what was checked is what is written.
class StoreEntry
{
public:
    explicit StoreEntry(const QString &path)
    {
        const QString clean = cleanAbsolute(path);
        const qsizetype cut = clean.lastIndexOf(QLatin1Char('/'));
        m_name = QFile::encodeName(clean.mid(cut + 1));
        m_folder = openStoreFolder(cut == 0 ? QStringLiteral("/") : clean.left(cut));
    }
    ~StoreEntry()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    StoreEntry(const StoreEntry &) = delete;
    StoreEntry &operator=(const StoreEntry &) = delete;

    bool reached() const { return m_folder >= 0; }
    int folder() const { return m_folder; }
    const char *name() const { return m_name.constData(); }

    // A regular file that its owner may not write is made writable (clip
    // files copied from read-only media can then be rewritten); a link or
    // anything else is left as it is.
    void makeWritable() const
    {
        struct stat status {
        };
        if (reached() && ::fstatat(m_folder, name(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR))
            ::fchmodat(m_folder, name(), (status.st_mode & 07777) | S_IWUSR, 0);
    }

private:
    int m_folder = -1;
    QByteArray m_name;
};

} // namespace

void setLinkedStoreFileHandler(std::function<void(const QString &path)> handler)
{
    const std::lock_guard lock(s_linksMutex);
    s_linkHandler = std::move(handler);
    s_reportedLinks.clear();
}

void setDamagedStoreFileHandler(std::function<void(const QString &path, const QString &movedTo)> handler)
{
    const std::lock_guard lock(s_linksMutex);
    s_damagedHandler = std::move(handler);
}

void noteDamagedStoreFile(const QString &path, const QString &movedTo)
{
    std::function<void(const QString &, const QString &)> handler;
    {
        const std::lock_guard lock(s_linksMutex);
        handler = s_damagedHandler;
    }
    if (handler)
        handler(path, movedTo);
}

void setStoreRoot(const QString &folder)
{
    const std::lock_guard lock(s_linksMutex);
    s_storeRoot = folder.isEmpty() ? QString() : cleanAbsolute(folder);
}

// Opens a regular file and nothing else. O_NONBLOCK keeps a FIFO from
// blocking the open; the type is checked on the opened descriptor, so what
// was checked is what is read. Returns the descriptor in blocking mode, or -1.
static int openRegular(const QString &path, int flags, bool followLinks = false)
{
    // A write never goes through a link: the link's target may be any file.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    int fd = -1;
    bool created = false;
    if (writes) {
        const StoreEntry entry(path);
        if (!entry.reached())
            return -1;
        entry.makeWritable();
        const int common = O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
        if (flags & O_CREAT) {
            fd = ::openat(entry.folder(), entry.name(), flags | O_EXCL | common, kFileMode);
            created = fd >= 0;
            if (fd < 0 && errno != EEXIST)
                return -1;
        }
        if (fd < 0)
            fd = ::openat(entry.folder(), entry.name(), (flags & ~O_CREAT) | common);
        if (fd < 0 && errno == ELOOP)
            noteLinked(path);
    } else if (followLinks) {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } else {
        // A store file read through a link, or through a linked folder below
        // the data folder, would show and paste whatever the link points to:
        // a link counts as a damaged file, as for writes.
        const StoreEntry entry(path);
        if (!entry.reached())
            return -1;
        fd = ::openat(entry.folder(), entry.name(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
        if (fd < 0 && errno == ELOOP)
            noteLinked(path);
    }
    if (fd < 0)
        return -1;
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
    return openOnDescriptor(file, O_RDWR | O_CREAT, QIODevice::ReadWrite);
}

// Renames an entry to a name not taken, never replacing and never copying.
static bool renameNoReplace(int fromFolder, const char *from, int toFolder, const char *to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system has no no-replace rename. A file gets its new name as
    // a second link before the old one goes, so it always has a name.
    struct stat status {
    };
    if (::fstatat(fromFolder, from, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        if (::linkat(fromFolder, from, toFolder, to, 0) == 0)
            return ::unlinkat(fromFolder, from, 0) == 0;
        if (errno != EPERM && errno != EOPNOTSUPP)
            return false;
    }
    // No hard links either: check, then rename (a race here needs another
    // writer in the program's own folder).
    if (::fstatat(toFolder, to, &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    return ::renameat(fromFolder, from, toFolder, to) == 0;
}

bool renameStoreFile(const QString &from, const QString &to)
{
    const StoreEntry source(from);
    const StoreEntry target(to);
    return source.reached() && target.reached() &&
           renameNoReplace(source.folder(), source.name(), target.folder(), target.name());
}

bool replaceStoreFile(const QString &from, const QString &to)
{
    const StoreEntry source(from);
    const StoreEntry target(to);
    return source.reached() && target.reached() &&
           ::renameat(source.folder(), source.name(), target.folder(), target.name()) == 0;
}

bool removeStoreFile(const QString &path)
{
    const StoreEntry entry(path);
    return entry.reached() && ::unlinkat(entry.folder(), entry.name(), 0) == 0;
}

StoreFolder::StoreFolder(const QString &folder) : m_fd(openStoreFolder(cleanAbsolute(folder))) {}

StoreFolder::~StoreFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StoreFolder::rename(const QString &from, const QString &to) const
{
    return isOpen() && renameNoReplace(m_fd, QFile::encodeName(from).constData(), m_fd,
                                       QFile::encodeName(to).constData());
}

bool StoreFolder::replace(const QString &from, const QString &to) const
{
    return isOpen() &&
           ::renameat(m_fd, QFile::encodeName(from).constData(), m_fd, QFile::encodeName(to).constData()) == 0;
}

bool StoreFolder::remove(const QString &name) const
{
    return isOpen() && ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0;
}

bool StoreFolder::holds(const QString &name) const
{
    struct stat status {
    };
    return isOpen() && ::fstatat(m_fd, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool openStoreFileForReading(QFile &file)
{
    return openOnDescriptor(file, O_RDONLY, QIODevice::ReadOnly);
}

bool openOutsideFileForReading(QFile &file)
{
    const int fd = openRegular(file.fileName(), O_RDONLY, true);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QByteArray readOutsideFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!openOutsideFileForReading(file))
        return {};
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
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
    const StoreEntry entry(file.fileName());
    if (!entry.reached())
        return false;
    const QFileInfo existing(file.fileName());
    if (existing.isSymLink())
        noteLinked(file.fileName());
    if (existing.isSymLink() || (existing.exists() && !existing.isFile()))
        return false;
    entry.makeWritable();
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

bool writeStagedFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return openStoreFile(file) && file.resize(0) && file.write(content) == content.size() && file.flush();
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
    const StoreEntry entry(to);
    if (!entry.reached())
        return false;
    const int target = ::openat(entry.folder(), entry.name(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                kFileMode);
    if (target < 0) {
        if (errno == ELOOP)
            noteLinked(to);
        return false;
    }
    const bool copied = ::fchmod(target, kFileMode) == 0 && copyContent(source.handle(), target);
    if (::close(target) != 0 || !copied) {
        ::unlinkat(entry.folder(), entry.name(), 0);
        return false;
    }
    return true;
}

bool syncStoreFiles(const QStringList &paths, bool withNames)
{
    bool synced = true;
    QList<int> opened;
    QStringList folders;
    for (const QString &path : paths) {
        const StoreEntry entry(path);
        const int fd = entry.reached() ? ::openat(entry.folder(), entry.name(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (fd < 0) {
            synced = synced && entry.reached() && errno == ENOENT;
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
    for (const QString &folder : withNames ? std::as_const(folders) : QStringList()) {
        const int fd = openStoreFolder(cleanAbsolute(folder));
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
