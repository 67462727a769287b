#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace rovan {

inline constexpr int kJpegQuality = 70;

// Picture decoding and JPEG encoding for thumbnails and picture pastes. Its
// methods may be called from any thread (capture writes clips off the
// user-interface thread).
class ImageLibrary
{
public:
    ImageLibrary() = default;
    virtual ~ImageLibrary() = default;
    ImageLibrary(const ImageLibrary &) = delete;
    ImageLibrary &operator=(const ImageLibrary &) = delete;

    // A JPEG (quality 70) of a device-independent bitmap, reduced to fit the
    // bound (in pixels) and never enlarged. Empty when the bitmap does not decode.
    virtual QByteArray jpegThumbnail(const QByteArray &dib, QSize bound) = 0;
    // A picture file as a device-independent bitmap; empty when it does not load.
    virtual QByteArray fileToDib(const QString &path) = 0;
    // Writes a device-independent bitmap as a JPEG file (quality 70); gives
    // the picture's size, or an empty size when it could not be written.
    virtual QSize writeJpeg(const QByteArray &dib, const QString &path) = 0;
    // The size of the picture that the bytes of a picture file hold (a
    // description file loads as one when its head is a thumbnail: the tail
    // after it does not disturb the decoder). Empty when they do not load as
    // a JPEG, BMP or GIF picture.
    virtual QSize pictureSize(const QByteArray &file) = 0;

    // The same two for a picture kept as the file it was copied as (PNG,
    // JPEG, ...), decoded only as far as they need. A library that decodes no
    // picture files gives nothing.
    virtual QByteArray jpegThumbnailOfFile(const QByteArray &file, QSize bound)
    {
        Q_UNUSED(file);
        Q_UNUSED(bound);
        return {};
    }
    virtual QSize writeJpegOfFile(const QByteArray &file, const QString &path)
    {
        Q_UNUSED(file);
        Q_UNUSED(path);
        return {};
    }
};

} // namespace rovan
