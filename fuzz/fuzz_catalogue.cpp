// Library and group catalogues, and the conversion of the old 6000-byte
// layout.
#include "FuzzSupport.h"

#include "store/Catalogue.h"

#include <QDir>

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir().mkpath(fuzz::sandbox() + QStringLiteral("Lib0"));
    const QString catalogue = fuzz::writeInput(QStringLiteral("Lib0/GroupNames.dat"), data, size);
    if (const auto opened = openCatalogue(catalogue)) {
        for (int n = -1; n <= kCatalogueEntries; ++n)
            catalogueEntryAt(opened->bytes, n);
    }
    const QString libraryFolder = fuzz::sandbox() + QStringLiteral("Lib0/");
    fuzz::require(loadGroupList(libraryFolder, 3).size() == kCatalogueEntries, "100 entries");
    lookUpGroupName(libraryFolder, 99);

    // The old layout: the same bytes as the library catalogue of a data
    // folder (converted only when exactly 6000 bytes long).
    fuzz::writeInput(QStringLiteral("LibNames.dat"), data, size);
    fuzz::writeInput(QStringLiteral("LibNames.hlt"), data, qMin(size, size_t(kOldHighlightFileSize)));
    convertOldCatalogues(fuzz::sandbox());
    return 0;
}
