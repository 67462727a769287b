#pragma once

#include <QByteArray>
#include <QImage>

// Device-independent bitmaps: a 40-byte BITMAPINFOHEADER followed by the
// pixel rows, bottom row first, each padded to 4 bytes: 24-bit BGR, or
// 32-bit BGRA for pictures with transparency.
namespace rovan {

inline constexpr int kBitmapInfoHeaderSize = 40;
// Larger pictures (foreign or damaged clips) are not decoded: 100 million
// pixels take 400 MB as an image, more than a clip picture ever needs.
inline constexpr qint64 kMaxDibPixels = 100'000'000;

QByteArray imageToDib(const QImage &image);
// Reads 1, 4, 8, 24 and 32-bit uncompressed DIBs; a null image otherwise.
QImage dibToImage(const QByteArray &dib);

// The pixels of a 24 or 32-bit bitmap without copying them, valid while the
// bitmap lives; upsideDown tells that they come bottom row first, as bitmaps
// are usually stored. Other bitmaps are converted (dibToImage).
QImage dibView(const QByteArray &dib, bool *upsideDown);

} // namespace rovan
