// The clip description file: the name and colour tail and the preview head.
#include "FuzzSupport.h"

#include "store/DescriptionFile.h"

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("Clip0.tmb"), data, size);
    if (const auto tail = readDescriptionTail(path))
        fuzz::require(isHighlightColour(qint32(tail->colour)), "colour is a highlight colour or white");
    const DescriptionPreview preview = readDescriptionPreview(path);
    fuzz::require(preview.missing == (size <= size_t(kDescriptionTailSize)), "short files read as missing");
    return 0;
}
