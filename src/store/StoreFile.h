#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace rovan {

// The suffix a store file replaced beside itself carries while it is
// written ("<name>.XXXXXX": six random letters and digits), as a regular
// expression that matches at the end of a name. Upper- and lower-case letters
// both stand in it, and it is no capitalised word, so that a user's
// "ClipZet.ini.backup", ".BACKUP", ".Backup" or ".orig12" never counts.
inline constexpr auto kStoreTemporarySuffix =
    R"(\.(?![A-Z][a-z]{5}$)(?=[A-Za-z0-9]*[A-Z])(?=[A-Za-z0-9]*[a-z])[A-Za-z0-9]{6})";

// Creates a folder and its missing parents, each made for its owner only
// (0700). Failures are ignored on purpose: a folder that cannot be made shows
// up later as a file that cannot be opened.
void makeFolder(const QString &path);

// A link met where a store file is written is left alone: never written
// through, and the handler hears of each such name once (the program tells
// the user). Setting a handler starts the count again.
void setLinkedStoreFileHandler(std::function<void(const QString &path)> handler);

// Something that is neither a regular file nor a link, met under a clip
// file's name and moved aside so the slot can be used again: the handler
// hears where it went (the program tells the user once).
void setDamagedStoreFileHandler(std::function<void(const QString &path, const QString &movedTo)> handler);
void noteDamagedStoreFile(const QString &path, const QString &movedTo);

// The folder the store's files live in (the data folder). No write, rename
// or removal of a store file below it passes through a linked folder: that
// folder counts as damaged, is left alone and told to the handler above. The
// folder itself may be a link.
void setStoreRoot(const QString &folder);

// Opens a store file the one way every store file is opened: an existing file
// is made writable first (clip files copied from read-only media can then be
// rewritten), then it is opened for binary reading and writing, which creates
// it empty (0600) when it is missing. Only a regular file is opened, without
// ever blocking: a FIFO, device, socket or folder under the name counts as a
// file that cannot be opened, and false is returned.
bool openStoreFile(QFile &file);

// Opens an existing regular file for reading, as openStoreFile checks it: a
// link is not followed.
bool openStoreFileForReading(QFile &file);

// Reads a store file, at most maxBytes of it (all of it when negative); a
// missing, unreadable or not regular file reads as empty, and so does a link
// (told to the handler above).
QByteArray readWholeFile(const QString &path, qint64 maxBytes = -1);

// Opens and reads a file that is not a clip file (a desktop entry, a help
// page that ships with the program, a settings file the user linked): links
// are followed; otherwise as openStoreFileForReading and readWholeFile.
bool openOutsideFileForReading(QFile &file);
QByteArray readOutsideFile(const QString &path, qint64 maxBytes = -1);

// Replaces a file's content so that a crash at any instant leaves either the
// old or the new content under its name (written beside it, then renamed).
// Every write, the flush and the sync are checked: on any failure the old
// file stays as it was and false is returned.
bool replaceFileContent(const QString &path, const QByteArray &content);

// Writes a file under a staging name, straight and unsynced: nothing reads
// it until it is renamed into place, and the caller syncs what it staged all
// at once first (syncStoreFiles). False when it cannot be written whole.
bool writeStagedFile(const QString &path, const QByteArray &content);

// The same for a small memo that only remembers a position (the last library
// or group shown), written at every step through the groups: a memo of the
// same size is overwritten in place by one write, otherwise replaced beside
// it; neither is synced, since a power cut costs nothing but the position
// (a memo cut that way reads as missing).
bool replaceMemoContent(const QString &path, const QByteArray &content);

// Renames a store file or folder (or a link, itself) to a name not taken.
// Never copies: a rename that is refused leaves both names as they were. A
// crash at any instant leaves the entry under the old name, the new one, or
// (on file systems without an atomic no-replace rename) briefly both.
bool renameStoreFile(const QString &from, const QString &to);

// Renames a store file over whatever stands under the new name (a link
// there is replaced, never written through).
bool replaceStoreFile(const QString &from, const QString &to);

// Removes a store file (a link itself, never what it points to).
bool removeStoreFile(const QString &path);

// A folder of the store held open for the many renames and removals of one
// store step (a capture scrolling a full column renames sixty files). It is
// opened once the way every store file's folder is, passing no link below
// the data folder, and each change names a file relative to it: the folder
// checked is the folder changed, without walking the chain again per file.
// Names are plain file names in the folder, without "/".
class StoreFolder
{
public:
    explicit StoreFolder(const QString &folder);
    ~StoreFolder();
    StoreFolder(const StoreFolder &) = delete;
    StoreFolder &operator=(const StoreFolder &) = delete;

    // False when the folder could not be opened (missing, or reached
    // through a link): every change below then fails.
    bool isOpen() const { return m_fd >= 0; }
    // As renameStoreFile: never replaces, never copies.
    bool rename(const QString &from, const QString &to) const;
    // As replaceStoreFile.
    bool replace(const QString &from, const QString &to) const;
    // As removeStoreFile.
    bool remove(const QString &name) const;
    // Whether anything (a link too, itself) stands under the name.
    bool holds(const QString &name) const;

private:
    int m_fd = -1;
};

// Copies a store file whole to a new name (written beside it, synced, then
// renamed into place). False, with the target as it was, when the source
// cannot be read or the copy cannot be written completely.
// Without sync the copy is written straight under the new name and left to
// the system to write out: for staging copies that a rename puts in place
// later, once the caller has synced many of them at once (syncStoreFiles).
bool copyStoreFile(const QString &from, const QString &to, bool sync = true);

// Puts the files' data and their names in their folders on the disk. The
// writing out of every file is started first and then waited for, so the
// disk takes them together; nothing else of the file system is waited for.
// Without names only the data is synced: for files staged under names that
// nothing needs after a power cut, renamed into place later.
// A file that is not there is passed over; false when any sync fails.
bool syncStoreFiles(const QStringList &paths, bool withNames = true);

// Opens a QSaveFile for writing a store file: refused when something other
// than a regular file stands under the name; the new file is made 0600.
bool openSaveFile(QSaveFile &file);

// Puts an open QSaveFile's content in place: flushed and synced to disk
// before the rename. On any failure the writing is cancelled, the old file
// stays and false is returned.
bool commitSaveFile(QSaveFile &file);

// Size of a file in bytes, 0 when it is missing.
qint64 fileSize(const QString &path);

} // namespace rovan
