#pragma once

#include <QString>

#include <sys/types.h>

namespace rovan {

// What tells one stored clip from another at the same place: the identities
// (device and inode) of its data and description files. Moving a clip by
// renaming keeps them; replacing or deleting it changes them.
struct ClipIdentity {
    dev_t dataDevice = 0;
    ino_t dataInode = 0;
    dev_t descriptionDevice = 0;
    ino_t descriptionInode = 0;

    bool isNone() const { return dataInode == 0 && descriptionInode == 0; }
    bool operator==(const ClipIdentity &) const = default;
};

// The identity of the clip whose files are these; none when neither exists.
// A link is never followed: it names no clip.
ClipIdentity clipIdentityOf(const QString &dataPath, const QString &descriptionPath);

} // namespace rovan
