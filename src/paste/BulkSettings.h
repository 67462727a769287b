#pragma once

#include <QString>

// The bulk-paste spacing keys kept in "Bulk.dat" of the program folder:
// Int16 L1, L1 bytes of keystroke string, Int16 L2, L2 bytes of display
// text, Int16 strip option.
namespace rovan {

inline constexpr auto kBulkFileName = "Bulk.dat";
// The largest text a 16-bit signed length can announce.
inline constexpr int kMaxBulkTextBytes = 32767;

struct BulkSettings {
    QString keys = QStringLiteral("\r\r");
    QString display = QStringLiteral("ENTER ENTER");
    qint16 strip = 0;
    bool operator==(const BulkSettings &) const = default;
};

// Reads the file, writing the defaults into it when it is empty. A strip
// option outside 0..1 reads as 0. A file cut short, or whose lengths are
// negative or reach past its end, reads as the defaults (and is left as it
// is until the next save). Bytes after the strip option are never read.
BulkSettings loadBulkSettings(const QString &path);

// Writes the whole file beside the old one and renames it into place, so a
// failed write (a full disk) leaves the old file as it was. A text longer
// than a 16-bit length allows is cut at a character boundary.
bool saveBulkSettings(const QString &path, const BulkSettings &settings);

} // namespace rovan
