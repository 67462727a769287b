#include "BulkSettings.h"

#include "store/BinaryIo.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

#include <optional>

namespace rovan {

namespace {

constexpr qsizetype kLengthBytes = 2;
constexpr qsizetype kMaxFileBytes = 3 * kLengthBytes + 2 * kMaxBulkTextBytes;

// The text as store bytes (UTF-8), cut at a character boundary to fit a
// 16-bit length: a cut never starts inside a multi-byte sequence.
QByteArray encodeText(const QString &text)
{
    QByteArray bytes = StoreText::encode(text);
    if (bytes.size() <= kMaxBulkTextBytes)
        return bytes;
    qsizetype cut = kMaxBulkTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

QByteArray encode(const BulkSettings &settings)
{
    const QByteArray keys = encodeText(settings.keys);
    const QByteArray display = encodeText(settings.display);
    QByteArray out;
    appendInt16(out, qint16(keys.size()));
    out.append(keys);
    appendInt16(out, qint16(display.size()));
    out.append(display);
    appendInt16(out, settings.strip);
    return out;
}

// Reads one length-prefixed text at offset, moving offset past it; nothing
// when the length is negative or the text reaches past the end.
std::optional<QString> readText(const QByteArray &bytes, qsizetype &offset)
{
    if (offset + kLengthBytes > bytes.size())
        return std::nullopt;
    const qint16 length = int16At(bytes, offset);
    offset += kLengthBytes;
    if (length < 0 || offset + length > bytes.size())
        return std::nullopt;
    const QString text = StoreText::decode(bytes.mid(offset, length));
    offset += length;
    return text;
}

std::optional<BulkSettings> decode(const QByteArray &bytes)
{
    qsizetype offset = 0;
    const std::optional<QString> keys = readText(bytes, offset);
    if (!keys)
        return std::nullopt;
    const std::optional<QString> display = readText(bytes, offset);
    if (!display || offset + kLengthBytes > bytes.size())
        return std::nullopt;
    BulkSettings settings;
    settings.keys = *keys;
    settings.display = *display;
    const qint16 strip = int16At(bytes, offset);
    settings.strip = strip == 1 ? 1 : 0;
    return settings;
}

} // namespace

BulkSettings loadBulkSettings(const QString &path)
{
    QFile file(path);
    if (!openStoreFile(file))
        return {};
    const QByteArray bytes = file.read(kMaxFileBytes);
    file.close();
    if (bytes.isEmpty()) {
        const BulkSettings defaults;
        replaceFileContent(path, encode(defaults));
        return defaults;
    }
    return decode(bytes).value_or(BulkSettings());
}

bool saveBulkSettings(const QString &path, const BulkSettings &settings)
{
    return replaceFileContent(path, encode(settings));
}

} // namespace rovan
