#include "AttachmentRestore.h"

#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace rovan {

bool isSafeAttachmentPath(const QString &path, const QString &tempFolder)
{
    const QString temp = QFileInfo(tempFolder).canonicalFilePath();
    if (temp.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    if (!path.startsWith(temp + QLatin1Char('/')) && !path.startsWith(QDir(tempFolder).absolutePath() + QLatin1Char('/')))
        return false;
    // The deepest folder that exists must resolve inside the temporary folder.
    QString existing = QFileInfo(path).path();
    while (!QFileInfo::exists(existing) && existing.size() > 1)
        existing = QFileInfo(existing).path();
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved != temp && !resolved.startsWith(temp + QLatin1Char('/')))
        return false;
    return !QFileInfo(path).isSymLink();
}

int restoreAttachments(const QString &clipDataPath, const QString &tempFolder)
{
    int written = 0;
    for (const Attachment &attachment : readAttachmentList(clipDataPath)) {
        if (!isSafeAttachmentPath(attachment.path, tempFolder))
            continue;
        makeFolder(QFileInfo(attachment.path).path());
        // Made folders may not change where the path leads.
        if (!isSafeAttachmentPath(attachment.path, tempFolder))
            continue;
        if (replaceFileContent(attachment.path, attachment.content))
            ++written;
    }
    return written;
}

} // namespace rovan
