// The settings record: any bytes load, and a loaded record reads back as
// it is written.
#include "FuzzSupport.h"

#include "settings/SettingsRecord.h"

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SettingsRecord record = SettingsRecord::fromBytes(bytes);
    const QByteArray written = record.toBytes();
    fuzz::require(written.size() == kSettingsSize, "396 bytes written");
    // The round trip needs toBytes to keep every field that fromBytes read, so a field parsed but
    // dropped or changed on writing is a finding.
    fuzz::require(SettingsRecord::fromBytes(written) == record, "a record reads back as written");

    SettingsFile file(fuzz::writeInput(QStringLiteral("ClipZet.ini"), data, size));
    // The same bytes also load through the settings file; after that the data folder must be an
    // absolute path or the literal default name.
    file.load({20000, 15000});
    fuzz::require(file.record().dataFolder.startsWith(QLatin1Char('/')) ||
                      file.record().dataFolder == QLatin1String("Default Folder"),
                  "data folder absolute or the default");
    return 0;
}
