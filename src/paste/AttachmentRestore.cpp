/*
 * Writes the attachments listed in a clip data file back to disk, below the temporary folder.
 * restoreAttachments tests each path with isSafeAttachmentPath, makes its folder, tests again
 * together with mayReplaceAttachmentPath, and only then replaces the file's content. A path that
 * fails any test is skipped and the loop goes on, so the count covers only the files written.
 */
#include "AttachmentRestore.h"

#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

bool isSafeAttachmentPath(const QString &path, const QString &tempFolder)
{
    const QString temp = QFileInfo(tempFolder).canonicalFilePath();
    if (temp.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    // Either the resolved or the plain absolute spelling of tempFolder is accepted, so a temporary
    // folder reached through a link still matches.
    if (!path.startsWith(temp + QLatin1Char('/')) &&
        !path.startsWith(QDir(tempFolder).absolutePath() + QLatin1Char('/')))
        return false;
    // The deepest folder that exists must resolve inside the temporary folder.
    QString existing = QFileInfo(path).path();
    // Walks up to the deepest folder that exists; the size test stops the walk at "/".
    while (!QFileInfo::exists(existing) && existing.size() > 1)
        existing = QFileInfo(existing).path();
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved != temp && !resolved.startsWith(temp + QLatin1Char('/')))
        return false;
    // A path that is itself a link is refused, even one that points inside the folder.
    return !QFileInfo(path).isSymLink();
}

bool mayReplaceAttachmentPath(const QString &path)
{
    struct stat status {
    };
    // lstat does not follow links; a missing path (ENOENT) may be created, and any other lstat
    // failure refuses.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

int restoreAttachments(const QString &clipDataPath, const QString &tempFolder)
{
    int written = 0;
    for (const Attachment &attachment : readAttachmentList(clipDataPath)) {
        if (!isSafeAttachmentPath(attachment.path, tempFolder))
            continue;
        // Making folders changes which folder is the deepest one that exists, so the path is
        // tested again after it.
        makeFolder(QFileInfo(attachment.path).path());
        // Made folders may not change where the path leads.
        if (!isSafeAttachmentPath(attachment.path, tempFolder) || !mayReplaceAttachmentPath(attachment.path))
            continue;
        if (replaceFileContent(attachment.path, attachment.content))
            ++written;
    }
    return written;
}

} // namespace rovan
