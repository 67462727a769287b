#include "BulkSettings.h"

#include "store/BinaryIo.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

namespace rovan {

static QByteArray encode(const BulkSettings &settings)
{
    const QByteArray keys = StoreText::encode(settings.keys);
    const QByteArray display = StoreText::encode(settings.display);
    QByteArray out;
    appendInt16(out, qint16(keys.size()));
    out.append(keys);
    appendInt16(out, qint16(display.size()));
    out.append(display);
    appendInt16(out, settings.strip);
    return out;
}

BulkSettings loadBulkSettings(const QString &path)
{
    QFile file(path);
    if (!openStoreFile(file))
        return {};
    if (file.size() == 0) {
        file.close();
        const BulkSettings defaults;
        replaceFileContent(path, encode(defaults));
        return defaults;
    }
    BulkSettings settings;
    settings.keys = StoreText::decode(file.read(qMax<qint16>(readInt16(file), 0)));
    settings.display = StoreText::decode(file.read(qMax<qint16>(readInt16(file), 0)));
    settings.strip = readInt16(file);
    if (settings.strip != 0 && settings.strip != 1)
        settings.strip = 0;
    return settings;
}

bool saveBulkSettings(const QString &path, const BulkSettings &settings)
{
    const QByteArray bytes = encode(settings);
    return replaceFileContent(path, bytes + readWholeFile(path).mid(bytes.size()));
}

} // namespace rovan
