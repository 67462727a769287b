#pragma once

#include <QString>

namespace rovan {

// Writes the files attached to an HTML clip back to their paths, so the
// pasted HTML finds its pictures. A clip data file can come from another
// machine, so its paths are outside input: only paths inside tempFolder (the
// system's temporary folder) are written, never through a link out of it and
// never with "..", and an existing path only when it is this user's regular
// file. Other paths are passed over; failures never stop the paste. Returns
// how many files were written.
int restoreAttachments(const QString &clipDataPath, const QString &tempFolder);

// True when nothing stands at the path, or a regular file of this user that
// may be replaced (written beside it, then renamed). Sockets, FIFOs, devices,
// links and other users' files are never touched.
bool mayReplaceAttachmentPath(const QString &path);

// True when a stored path may be written: absolute, without "." or ".."
// parts, inside the temporary folder once links are resolved.
bool isSafeAttachmentPath(const QString &path, const QString &tempFolder);

} // namespace rovan
