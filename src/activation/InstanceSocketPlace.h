#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace rovan {

// Where the running copy listens for the requests of a second start.
struct InstanceSocketPlace {
    QString path;    // the socket's path; empty when no safe place was found
    QString problem; // why not, in one line
};

// The socket lies in $XDG_RUNTIME_DIR when that is a folder of the user's own
// that nobody else may enter (no rights for group or others); otherwise in a
// folder "rovan-clipboard-<uid>" made for it under fallbackParent, which must
// then be such a folder too (another user may have made it first). The name
// carries the display, so each display's copy has a socket of its own.
InstanceSocketPlace instanceSocketPlace(const QByteArray &runtimeDir, const QByteArray &display, uid_t uid,
                                        const QString &fallbackParent);
// The same for this process: its environment ($WAYLAND_DISPLAY, else
// $DISPLAY), its user and the system's temporary folder.
InstanceSocketPlace instanceSocketPlace();

// A folder, not a link to one, owned by the user, with no rights for anyone else.
bool isPrivateFolder(const QString &path, uid_t uid);

// The longest path a local socket's address holds.
inline constexpr int kMaxSocketPathBytes = 107;

} // namespace rovan
