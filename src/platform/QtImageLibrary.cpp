#include "QtImageLibrary.h"

#include "DibImage.h"
#include "store/StoreFile.h"
#include "viewer/FitPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace rovan {

QImage QtImageLibrary::prepareForJpeg(const QImage &image)
{
    if (image.depth() == 1)
        return image.convertToFormat(QImage::Format_Grayscale8);
    if (image.depth() > 15)
        return image.convertToFormat(QImage::Format_RGB888);
    return image;
}

static QByteArray encodeJpeg(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    return writer.write(QtImageLibrary::prepareForJpeg(image)) ? jpeg : QByteArray();
}

// A picture shrunk to fit the bound, never enlarged, as a JPEG. The fit is
// taken from the picture's own size (original), which a reader decoding at a
// reduced size has already left behind.
static QByteArray thumbnailOf(QImage image, QSize bound, bool upsideDown, QSize original)
{
    const QSize fitted = fitPicture(original, bound);
    if (fitted != image.size()) {
        // A quick reduction to twice the size first keeps smoothing cheap for
        // large pictures and still looks the same.
        const QSize twice = fitted * 2;
        if (image.width() > twice.width() * 2)
            image = image.scaled(twice, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (upsideDown)
        image = image.mirrored();
    return encodeJpeg(image);
}

QByteArray QtImageLibrary::jpegThumbnail(const QByteArray &dib, QSize bound)
{
    bool upsideDown = false;
    const QImage image = dibView(dib, &upsideDown);
    // Shrunk first, then the small picture turned the right way up.
    return image.isNull() ? QByteArray() : thumbnailOf(image, bound, upsideDown, image.size());
}

// Decodes a picture file; a reader that can decode at a reduced size (JPEG)
// is asked for twice the bound at most, which still smooths well.
static QImage decodePictureFile(const QByteArray &file, QSize bound = {}, QSize *original = nullptr)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (original)
        *original = full;
    if (bound.isValid() && full.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize twice = fitPicture(full, bound * 2);
        if (twice.width() < full.width())
            reader.setScaledSize(twice);
    }
    return reader.read();
}

QByteArray QtImageLibrary::jpegThumbnailOfFile(const QByteArray &file, QSize bound)
{
    QSize original;
    const QImage image = decodePictureFile(file, bound, &original);
    return image.isNull() ? QByteArray() : thumbnailOf(image, bound, false, original.isValid() ? original : image.size());
}

// Writes a picture as a JPEG file, a store file of the data folder written
// and checked as every other one; gives its size, empty when not written.
static QSize writeJpegFile(const QImage &image, const QString &path)
{
    const QByteArray jpeg = image.isNull() ? QByteArray() : encodeJpeg(image);
    if (jpeg.isEmpty() || !replaceFileContent(path, jpeg))
        return {};
    return image.size();
}

QSize QtImageLibrary::writeJpegOfFile(const QByteArray &file, const QString &path)
{
    return writeJpegFile(decodePictureFile(file), path);
}

QByteArray QtImageLibrary::fileToDib(const QString &path)
{
    QImageReader reader(path);
    return imageToDib(reader.read());
}

QSize QtImageLibrary::writeJpeg(const QByteArray &dib, const QString &path)
{
    return writeJpegFile(dibToImage(dib), path);
}

QSize QtImageLibrary::pictureSize(const QByteArray &file)
{
    // Only the kinds of picture file a thumbnail can be: a text that happens
    // to read as another format (an XPM or PBM source) stays a text.
    static const QByteArrayList kPictureFormats = {"jpeg", "bmp", "gif"};
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!kPictureFormats.contains(reader.format()))
        return {};
    return reader.read().size();
}

} // namespace rovan
