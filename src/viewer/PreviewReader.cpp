#include "PreviewReader.h"

#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

#include <QFile>

namespace rovan {

namespace {

// Every JPEG starts with the start-of-image marker followed by another
// marker. Store text is UTF-8, where the byte FF never occurs.
bool startsAsJpeg(const QByteArray &head)
{
    return head.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

ClipPreview missing()
{
    return {ClipPreview::Kind::Text, QLatin1String(kMissingDescription), {}};
}

} // namespace

ClipPreview readClipPreview(const QString &path)
{
    QFile file(path);
    if (!openStoreFileForReading(file))
        return missing();
    const qint64 headSize = file.size() - kDescriptionTailSize;
    if (headSize <= 0)
        return missing();
    QByteArray head = file.read(qMin(headSize, kTextReadLimit));
    if (head.isEmpty())
        return missing();
    if (startsAsJpeg(head)) {
        const qint64 more = qMin(headSize, kPictureReadLimit) - head.size();
        if (more > 0)
            head.append(file.read(more));
        return {ClipPreview::Kind::Picture, {}, head};
    }
    const bool cut = head.size() < headSize;
    return {ClipPreview::Kind::Text, cut ? StoreText::decodeCut(head) : StoreText::decode(head), {}};
}

} // namespace rovan
