/*
 * Builds the drag data for the columns and picks the drop actions it offers. Every drag carries
 * the private mark; a clip's data file then adds its file list, its text (read up to the first
 * NUL), or else its first picture.
 */
#include "DragContent.h"

#include "capture/StripFormat15.h"
#include "mainwindow/ColumnDragDrop.h"
#include "platform/DibImage.h"
#include "store/ClipDataFile.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace rovan {

QMimeData *dragContent(const QString &clipPath)
{
    auto *data = new QMimeData;
    // The mark is set first, so the early return still carries it.
    data->setData(QLatin1String(ColumnDragDrop::kMimeType), QByteArray());
    if (clipPath.isEmpty() || QFileInfo(clipPath).size() > kDragContentLimit)
        return data;
    const QList<FormatRecord> records = readAllRecords(clipPath);
    for (const FormatRecord &record : records) {
        if (record.format != kFormatHDrop)
            continue;
        // A result of "x" ends the search without any URLs.
        const QByteArray paths = StripFormat15(record.data, QString());
        if (paths == "x")
            break;
        QList<QUrl> urls;
        // The copied-files form starts with the word "copy", then one encoded URL per line.
        QByteArray copied = "copy";
        for (QByteArray path : paths.split('\n')) {
            // A file name may begin or end with blanks: only a line end goes.
            if (path.endsWith('\r'))
                path.chop(1);
            if (path.isEmpty())
                continue;
            urls.append(QUrl::fromLocalFile(QString::fromUtf8(path)));
            copied += '\n' + urls.last().toEncoded();
        }
        data->setUrls(urls);
        data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
        break;
    }
    // Any text ends the work here, so pictures are skipped, while URLs already set stay in the
    // data.
    const QByteArray text = readTextForEditing(clipPath);
    if (!text.isEmpty()) {
        data->setText(QString::fromUtf8(text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'))));
        return data;
    }
    // Only the first DIB or picture-file record is used; a picture file is offered both under its
    // lowercased name and as an image.
    for (const FormatRecord &record : records) {
        if (record.format == kFormatDib) {
            data->setImageData(dibToImage(record.data));
            break;
        }
        if (isPictureFileName(record.name)) {
            // The file as it came, and the picture for those that take any.
            data->setData(record.name.toLower(), record.data);
            data->setImageData(QImage::fromData(record.data));
            break;
        }
    }
    return data;
}

Qt::DropActions offeredDropActions(const QMimeData &content)
{
    return content.hasUrls() ? Qt::DropActions(Qt::CopyAction) : Qt::CopyAction | Qt::MoveAction;
}

} // namespace rovan
