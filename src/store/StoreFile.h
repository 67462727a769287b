#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace rovan {

// Creates a folder and its missing parents. Failures are ignored on purpose:
// a folder that cannot be made shows up later as a file that cannot be opened.
void makeFolder(const QString &path);

// Opens a store file the one way every store file is opened: an existing file
// is made writable first (clip files copied from read-only media can then be
// rewritten), then it is opened for binary reading and writing, which creates
// it empty when it is missing. Returns false when the file cannot be opened.
bool openStoreFile(QFile &file);

// Reads a whole store file; a missing or unreadable file reads as empty.
QByteArray readWholeFile(const QString &path);

// Replaces a file's content so that a crash at any instant leaves either the
// old or the new content under its name (written beside it, then renamed).
// Every write, the flush and the sync are checked: on any failure the old
// file stays as it was and false is returned.
bool replaceFileContent(const QString &path, const QByteArray &content);

// Puts an open QSaveFile's content in place: flushed and synced to disk
// before the rename. On any failure the writing is cancelled, the old file
// stays and false is returned.
bool commitSaveFile(QSaveFile &file);

// Size of a file in bytes, 0 when it is missing.
qint64 fileSize(const QString &path);

} // namespace rovan
