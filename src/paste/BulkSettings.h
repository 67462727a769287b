#pragma once

#include <QString>

// The bulk-paste spacing keys kept in "Bulk.dat" of the program folder:
// Int16 L1, L1 bytes of keystroke string, Int16 L2, L2 bytes of display
// text, Int16 strip option.
namespace rovan {

inline constexpr auto kBulkFileName = "Bulk.dat";

struct BulkSettings {
    QString keys = QStringLiteral("\r\r");
    QString display = QStringLiteral("ENTER ENTER");
    qint16 strip = 0;
    bool operator==(const BulkSettings &) const = default;
};

// Reads the file, writing the defaults into it when it is empty. A strip
// option outside 0..1 reads as 0; a damaged file reads as far as it goes.
BulkSettings loadBulkSettings(const QString &path);

// Rewrites the file from its first byte; bytes beyond the new content stay.
bool saveBulkSettings(const QString &path, const BulkSettings &settings);

} // namespace rovan
