/*
 * Finishes an HTML clip by appending the tail of its data file. The tail carries attachments only
 * when the HTML links a local folder that lies inside the temporary folder. attachmentFolderOf
 * takes the folder from the first file link, and liesInside confirms it once links are resolved.
 * Wordformat reads the folder's files, may pick one as a better picture and rewrite the thumbnail,
 * then calls appendTail once.
 */
#include "Wordformat.h"

#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace rovan {

QString attachmentFolderOf(const QByteArray &html)
{
    static const QByteArray kLink = "href=\"file:///";
    const qsizetype at = html.indexOf(kLink);
    if (at < 0)
        return {};
    const qsizetype start = at + kLink.size();
    const qsizetype end = html.indexOf('"', start);
    if (end < 0)
        return {};
    const QString file = QLatin1Char('/') + QUrl::fromPercentEncoding(html.mid(start, end - start));
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : file.left(slash);
}

bool liesInside(const QString &path, const QString &folder)
{
    const QString resolvedPath = QFileInfo(path).canonicalFilePath();
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    // A canonical path is empty when the path does not exist, so a missing path is never inside.
    // The added slash keeps "/tmpx" from matching "/tmp".
    return !resolvedPath.isEmpty() && !resolvedFolder.isEmpty() &&
           resolvedPath.startsWith(resolvedFolder + QLatin1Char('/'));
}

void Wordformat(const QString &dataPath, const QByteArray &html, bool pictureSeen, qint32 count,
                const QString &descriptionPath, ImageLibrary &images, QSize bound, const QString &tempFolder)
{
    Q_UNUSED(count); // appendTail keeps the written count when it fails
    // HTML carrying a SourceURL that starts with "h" (a web page) gets no attachments.
    const QString folder = html.contains("SourceURL:h") ? QString() : attachmentFolderOf(html);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !liesInside(folder, tempFolder)) {
        appendTail(dataPath, {});
        return;
    }
    // Sorted by name, with symbolic links left out and hidden files kept.
    const QFileInfoList files = QDir(QFileInfo(folder).canonicalFilePath())
                                    .entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    QList<Attachment> attachments;
    for (const QFileInfo &file : files)
        attachments.append({file.filePath(), readWholeFile(file.filePath())});

    std::optional<QByteArray> betterPicture;
    if (pictureSeen && !files.isEmpty()) {
        int chosen = 0;
        // When the first file ends in "png", the second is used instead. With one file only, no
        // picture is chosen.
        if (files.first().fileName().endsWith(QLatin1String("png"), Qt::CaseInsensitive))
            chosen = files.size() > 1 ? 1 : -1;
        if (chosen >= 0) {
            const QByteArray dib = images.fileToDib(files.at(chosen).filePath());
            const QByteArray thumbnail = dib.isEmpty() ? QByteArray() : images.jpegThumbnail(dib, bound);
            // When the file cannot be converted, the earlier thumbnail stays and no extra picture
            // record is written.
            if (!thumbnail.isEmpty()) {
                writeDescription(descriptionPath, thumbnail, QLatin1String(kGraphicClipName));
                betterPicture = dib;
            }
        }
    }
    appendTail(dataPath, attachments, betterPicture);
}

} // namespace rovan
