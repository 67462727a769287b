// "Bulk.dat": the spacing keys, their display text and the strip option.
#include "FuzzSupport.h"

#include "paste/BulkSettings.h"

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("Bulk.dat"), data, size);
    const BulkSettings settings = loadBulkSettings(path);
    fuzz::require(settings.strip == 0 || settings.strip == 1, "strip option 0 or 1");
    return 0;
}
