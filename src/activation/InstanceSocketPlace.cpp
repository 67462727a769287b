#include "InstanceSocketPlace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {
constexpr mode_t kPrivateFolderMode = 0700;

// The display as a part of a file name: ":0.0" and ":0" name the same X
// server, so the screen number goes; anything but letters, digits, dots and
// dashes becomes "_" (a Wayland display may be a path).
QString displayTag(const QByteArray &display)
{
    QByteArray name = display;
    const qsizetype colon = name.lastIndexOf(':');
    const qsizetype dot = name.lastIndexOf('.');
    if (colon >= 0 && dot > colon)
        name.truncate(dot);
    for (char &c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-';
        if (!kept)
            c = '_';
    }
    return QString::fromLatin1(name);
}

QString socketName(const QByteArray &display)
{
    const QString tag = displayTag(display);
    return tag.isEmpty() ? QStringLiteral("rovan-clipboard.socket")
                         : QStringLiteral("rovan-clipboard-%1.socket").arg(tag);
}

// The folder made for the socket when the runtime folder cannot be used.
QString fallbackFolder(uid_t uid, const QString &parent, QString &problem)
{
    const QString folder = QDir(parent).filePath(QStringLiteral("rovan-clipboard-%1").arg(uid));
    const QByteArray encoded = QFile::encodeName(folder);
    // Made by us just now: the umask may have taken rights it needs.
    if (::mkdir(encoded.constData(), kPrivateFolderMode) == 0)
        ::chmod(encoded.constData(), kPrivateFolderMode);
    if (isPrivateFolder(folder, uid))
        return folder;
    problem = QStringLiteral("%1 is not a private folder of this user").arg(folder);
    return {};
}
} // namespace

bool isPrivateFolder(const QString &path, uid_t uid)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

InstanceSocketPlace instanceSocketPlace(const QByteArray &runtimeDir, const QByteArray &display, uid_t uid,
                                        const QString &fallbackParent)
{
    InstanceSocketPlace place;
    QString folder = QFile::decodeName(runtimeDir);
    QByteArray displayName = display;
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !isPrivateFolder(folder, uid)) {
        folder = fallbackFolder(uid, fallbackParent, place.problem);
        // A Wayland display's name ("wayland-1") is only unique within its
        // runtime folder: away from it, the socket carries a short mark of
        // that folder, or the sessions of two compositors would meet under
        // one name.
        const bool relativeWayland = !display.isEmpty() && !display.contains(':') && !display.startsWith('/');
        if (relativeWayland && !runtimeDir.isEmpty())
            displayName = display + '-' + QCryptographicHash::hash(runtimeDir, QCryptographicHash::Sha1).toHex().left(8);
    }
    if (folder.isEmpty())
        return place;
    const QString path = QDir(folder).filePath(socketName(displayName));
    if (QFile::encodeName(path).size() > kMaxSocketPathBytes) {
        place.problem = QStringLiteral("the socket path %1 is too long").arg(path);
        return place;
    }
    place.path = path;
    return place;
}

InstanceSocketPlace instanceSocketPlace()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    return instanceSocketPlace(qgetenv("XDG_RUNTIME_DIR"), display, ::getuid(), QDir::tempPath());
}

} // namespace rovan
