// The one-number files (LastLib.dat and the like), old 4-byte layout included.
#include "FuzzSupport.h"

#include "store/Catalogue.h"

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("LastLib.dat"), data, size);
    const auto value = readOneNumber(path);
    // An empty file gives no number; any other length, the old 4-byte layout included, must give
    // one.
    fuzz::require(value.has_value() == (size > 0), "only an empty file has no number");
    StoreFolders folders;
    folders.dataFolder = fuzz::sandbox();
    fuzz::writeInput(QStringLiteral("LastLib2.dat"), data, size);
    // LastLib2.dat lies beside LastLib.dat in the data folder, so both library numbers come from
    // the same input bytes, and each must fall in 0 to kLibraries - 1.
    const LastLibraries last = readLastLibraries(folders);
    fuzz::require(last.current >= 0 && last.current < kLibraries, "library in range");
    fuzz::require(last.second >= 0 && last.second < kLibraries, "second library in range");
    return 0;
}
