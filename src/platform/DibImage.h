#pragma once

#include <QByteArray>
#include <QImage>

// Device-independent bitmaps: a 40-byte BITMAPINFOHEADER followed by the
// pixel rows, bottom row first, each padded to 4 bytes: 24-bit BGR, or
// 32-bit BGRA for pictures with transparency.
namespace rovan {

inline constexpr int kBitmapInfoHeaderSize = 40;

QByteArray imageToDib(const QImage &image);
// Reads 1, 4, 8, 24 and 32-bit uncompressed DIBs; a null image otherwise.
QImage dibToImage(const QByteArray &dib);

} // namespace rovan
