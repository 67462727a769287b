/*
 * Converts pictures between QImage and DIB bytes. imageToDib writes a 40-byte header followed by
 * bottom-up rows, 24-bit or 32-bit depending on alpha. dibView wraps the pixels of a plain 24 or
 * 32-bit bitmap without copying and hands every other bitmap to dibToImage. dibToImage decodes 1,
 * 4, 8, 24 and 32-bit bitmaps into a new ARGB32 or RGB32 image. Both readers refuse sides beyond
 * 65535 and more than kMaxDibPixels pixels.
 */
#include "DibImage.h"

#include <QtEndian>

#include <cstring>

namespace rovan {

namespace {

constexpr int kPixelsPerMetre = 2835; // 72 dpi

void put32(QByteArray &out, qsizetype at, qint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

void put16(QByteArray &out, qsizetype at, qint16 value)
{
    qToLittleEndian(value, out.data() + at);
}

} // namespace

QByteArray imageToDib(const QImage &source)
{
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    // BGR888 rows are already in the bitmap's byte order.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    const int bits = alpha ? 32 : 24;
    // Rows are padded to a multiple of 4 bytes: a 3-pixel row at 24 bits takes (72 + 31) / 32 × 4
    // = 12 bytes, 9 of data and 3 of padding. At 32 bits there is never padding.
    const qsizetype stride = ((qsizetype(image.width()) * bits + 31) / 32) * 4;
    const qsizetype pixels = stride * image.height();
    // Zero-filled, so the padding and the header fields not written here (colours used, important
    // colours) stay zero.
    QByteArray dib(kBitmapInfoHeaderSize + pixels, '\0');
    put32(dib, 0, kBitmapInfoHeaderSize);
    put32(dib, 4, image.width());
    put32(dib, 8, image.height()); // positive: bottom row first
    put16(dib, 12, 1);
    put16(dib, 14, qint16(bits));
    put32(dib, 16, 0); // BI_RGB
    // Holds the size of the pixel data alone, padding included.
    put32(dib, 20, qint32(pixels));
    put32(dib, 24, kPixelsPerMetre);
    put32(dib, 28, kPixelsPerMetre);
    char *out = dib.data() + kBitmapInfoHeaderSize;
    for (int y = 0; y < image.height(); ++y) {
        // ARGB32 in memory is B, G, R, A on little-endian machines: the DIB order.
        std::memcpy(out + stride * y, image.constScanLine(image.height() - 1 - y),
                    size_t(image.width()) * (alpha ? 4 : 3));
    }
    return dib;
}

QImage dibView(const QByteArray &dib, bool *upsideDown)
{
    *upsideDown = false;
    if (dib.size() < kBitmapInfoHeaderSize)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(dib.constData());
    const qint32 headerSize = qFromLittleEndian<qint32>(data);
    const qint32 width = qFromLittleEndian<qint32>(data + 4);
    const qint32 height = qFromLittleEndian<qint32>(data + 8);
    const int bits = qFromLittleEndian<qint16>(data + 14);
    const qint32 compression = qFromLittleEndian<qint32>(data + 16);
    // Any other header size, a negative (top-down) height, another bit depth or compression goes
    // through the full conversion. That conversion rejects oversized sides as well.
    if (headerSize != kBitmapInfoHeaderSize || compression != 0 || width <= 0 || height <= 0 ||
        width > 65535 || height > 65535 || (bits != 24 && bits != 32))
        return dibToImage(dib);
    // The product is taken in 64 bits: 65535 × 65535 is about 4.3 billion, well over the bound, so
    // it returns null.
    if (qint64(width) * height > kMaxDibPixels)
        return {};
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    // The view reads straight out of dib, so every row must lie inside it.
    if (kBitmapInfoHeaderSize + stride * height > dib.size())
        return {};
    *upsideDown = true;
    // 32-bit bitmaps often carry no alpha at all: read them as opaque.
    return QImage(data + kBitmapInfoHeaderSize, width, height, stride,
                  bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
}

QImage dibToImage(const QByteArray &dib)
{
    if (dib.size() < kBitmapInfoHeaderSize)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(dib.constData());
    const qint32 headerSize = qFromLittleEndian<qint32>(data);
    const qint32 width = qFromLittleEndian<qint32>(data + 4);
    const qint32 rawHeight = qFromLittleEndian<qint32>(data + 8);
    const int bits = qFromLittleEndian<qint16>(data + 14);
    const qint32 compression = qFromLittleEndian<qint32>(data + 16);
    // Offset 32 is the number of colours used. Zero means a full palette, filled in below.
    qint32 coloursUsed = qFromLittleEndian<qint32>(data + 32);
    const bool bottomUp = rawHeight > 0;
    // A negative height marks top-down rows. Taking the absolute value in 64 bits keeps the most
    // negative height from overflowing.
    const qint64 height = qAbs(qint64(rawHeight));
    if (headerSize < kBitmapInfoHeaderSize || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        (compression != 0 && compression != 3) || qint64(width) * height > kMaxDibPixels)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    if (bits <= 8 && coloursUsed <= 0)
        coloursUsed = 1 << bits;
    // BI_BITFIELDS puts three masks after a 40-byte header.
    const qsizetype masks = (compression == 3 && headerSize == kBitmapInfoHeaderSize) ? 12 : 0;
    const qsizetype paletteAt = headerSize + masks;
    // For example, an 8-bit bitmap with a full palette starts its pixels at 40 + 256 × 4 = 1064.
    const qsizetype pixelsAt = paletteAt + (bits <= 8 ? qsizetype(coloursUsed) * 4 : 0);
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    if (pixelsAt + stride * height > dib.size())
        return {};

    QImage image(width, int(height), bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) // out of memory
        return {};
    QList<QRgb> palette;
    for (qint32 i = 0; i < coloursUsed && bits <= 8; ++i) {
        const uchar *entry = data + paletteAt + 4 * i;
        palette.append(qRgb(entry[2], entry[1], entry[0]));
    }
    for (qint64 y = 0; y < height; ++y) {
        // Bottom-up bitmaps store the last image row first, so image row y reads stored row
        // height−1−y.
        const uchar *row = data + pixelsAt + stride * (bottomUp ? height - 1 - y : y);
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint32 x = 0; x < width; ++x) {
            switch (bits) {
            case 32: target[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]); break;
            case 24: target[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: {
                // Pixels are packed from the high bits down. At 4 bits, x=2 gives shift 4 (the
                // high nibble of byte 1) and x=3 gives shift 0 (the low nibble). An index beyond
                // the palette reads as black.
                const int perByte = 8 / bits;
                const int shift = 8 - bits * (x % perByte + 1);
                const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
                target[x] = palette.value(index, qRgb(0, 0, 0));
            }
            }
        }
    }
    // 32-bit DIBs from many programs carry no alpha: all zero means opaque.
    if (bits == 32) {
        bool anyAlpha = false;
        // Stops at the first nonzero alpha found.
        for (int y = 0; y < image.height() && !anyAlpha; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !anyAlpha; ++x)
                anyAlpha = qAlpha(line[x]) != 0;
        }
        if (!anyAlpha)
            image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

} // namespace rovan
