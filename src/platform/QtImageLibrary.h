#pragma once

#include "platform/ImageLibrary.h"

class QImage;

namespace rovan {

// The image library on Qt's image readers and writers (JPEG through the
// plugin that ships with Qt Gui).
class QtImageLibrary : public ImageLibrary
{
public:
    QByteArray jpegThumbnail(const QByteArray &dib, QSize bound) override;
    QByteArray fileToDib(const QString &path) override;
    QSize writeJpeg(const QByteArray &dib, const QString &path) override;
    QSize pictureSize(const QByteArray &file) override;
    QByteArray jpegThumbnailOfFile(const QByteArray &file, QSize bound) override;
    QSize writeJpegOfFile(const QByteArray &file, const QString &path) override;

    // The colour depth a JPEG is written from.
    static QImage prepareForJpeg(const QImage &image);
};

} // namespace rovan
