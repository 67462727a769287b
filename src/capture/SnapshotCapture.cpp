/*
 * Writes one clip from a clipboard content. captureSnapshot passes each usable format record to
 * SnapshotWriter for the data file, holding any HTML record back until the end. It builds the
 * description from the text, the HTML's text, a picture thumbnail or a placeholder name, writes
 * the description, and only then finishes the data file with the record count. thumbnailBound
 * gives the thumbnail size for a screen's twips per pixel.
 */
#include "SnapshotCapture.h"

#include "HtmlText.h"
#include "StripFormat15.h"
#include "platform/FormatRegistry.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

#include <QtMath>

#include <functional>
#include <optional>

namespace rovan {

namespace {

constexpr int kThumbnailWidthTwips15 = 4556;
constexpr int kThumbnailHeightTwips15 = 4631;
constexpr int kThumbnailWidthTwips12 = 3645;
constexpr int kThumbnailHeightTwips12 = 3705;

// Empty records do not count as holding the format.
bool holdsFormat(const ClipboardContent &content, qint32 number)
{
    for (const ClipboardFormat &format : content.formats) {
        if (format.number == number && !format.data.isEmpty())
            return true;
    }
    return false;
}

// The picture of a content: a bitmap, or a picture kept as its file.
const ClipboardFormat *pictureOf(const ClipboardContent &content)
{
    for (const ClipboardFormat &format : content.formats) {
        if ((format.number == kFormatDib || isPictureFileName(format.name)) && !format.data.isEmpty())
            return &format;
    }
    return nullptr;
}

// The beginning of a text record's text, up to its first zero byte: enough
// for the preview, without decoding all of a large text.
QString recordText(const QByteArray &data)
{
    // Allows four bytes for each preview character, plus four.
    const qsizetype enough = qsizetype(kPreviewCharacters) * 4 + 4;
    const qsizetype zero = data.indexOf('\0');
    const qsizetype end = zero < 0 ? data.size() : zero;
    const QByteArray start = QByteArray::fromRawData(data.constData(), qMin(end, enough));
    // decodeCut is used only when the slice stops short of the text's end; a text that fits whole
    // goes through decode.
    return end > enough ? StoreText::decodeCut(start) : StoreText::decode(start);
}

} // namespace

QSize thumbnailBound(int twipsPerPixel)
{
    // Any value other than 15 uses the second pair of constants; sizes are twips divided by twips
    // per pixel, rounded down: 4556 / 15 = 303.7 gives 303, and 3705 / 12 = 308.75 gives 308.
    const bool normalFonts = twipsPerPixel == 15;
    const double width = normalFonts ? kThumbnailWidthTwips15 : kThumbnailWidthTwips12;
    const double height = normalFonts ? kThumbnailHeightTwips15 : kThumbnailHeightTwips12;
    return QSize(qFloor(width / twipsPerPixel), qFloor(height / twipsPerPixel));
}

bool isLeftOutFormatName(const QString &name)
{
    // The comparison ignores case: "Native" and "Embed Source" must match whole, while a name such
    // as "ObjectDescriptor" or "Link Source" is left out because it contains OBJECT or LINK.
    const QString upper = name.toUpper();
    return upper == QLatin1String("EMBED SOURCE") || upper == QLatin1String("NATIVE") ||
           upper.contains(QLatin1String("LINK")) || upper.contains(QLatin1String("OBJECT")) ||
           upper.contains(QLatin1String("OLE "));
}

SnapshotResult captureSnapshot(const ClipboardContent &content, const QString &dataPath,
                               const QString &descriptionPath, const QString &osCode, ImageLibrary &images,
                               QSize bound, SnapshotWrite how)
{
    SnapshotResult result;
    QByteArray head;
    // A picture without text: its thumbnail heads the description.
    const ClipboardFormat *picture = pictureOf(content);
    // A thumbnail is made only for a picture with no non-empty text record.
    if (!holdsFormat(content, kFormatText) && picture) {
        head = picture->number == kFormatDib ? images.jpegThumbnail(picture->data, bound)
                                             : images.jpegThumbnailOfFile(picture->data, bound);
    }

    SnapshotWriter writer(dataPath, how);
    QByteArray descriptionBytes;
    bool textSeen = false;
    QByteArray pathList;
    std::optional<ClipboardFormat> heldHtml;

    // take is a std::function so that it can call itself for the "filename" case.
    std::function<void(const ClipboardFormat &)> take = [&](const ClipboardFormat &format) {
        // A later text record replaces the description of an earlier one; each text record is
        // still written below.
        if (format.number == kFormatText) {
            descriptionBytes = textDescription(recordText(format.data));
            textSeen = true;
        }
        // The HTML record is neither written nor counted here; it is added after the loop.
        if (format.name == QLatin1String(kHtmlFormatName)) {
            heldHtml = format;
            return;
        }
        if (format.number == kFormatDib || isPictureFileName(format.name))
            result.pictureSeen = true;
        writer.appendRecord(format.number, format.name, format.data);
        ++result.count;
        // pathList holds only the value taken from the last HDrop record seen so far.
        if (format.number == kFormatHDrop)
            pathList = StripFormat15(format.data, osCode);
        // A "filename" record, in any case, seen before any text or picture adds a text record of
        // pathList plus a zero byte. That inner call sets textSeen, so this happens at most once.
        if (!textSeen && !result.pictureSeen && format.name.toLower() == QLatin1String("filename") &&
            pathList != "x")
            take({kFormatText, QString(), pathList + '\0'});
    };
    for (const ClipboardFormat &format : content.formats) {
        if (format.data.isEmpty() || isLeftOutFormatName(format.name))
            continue;
        take(format);
    }
    // HTML goes last, and is left out when a picture was seen and its data contains
    // "SourceURL:htt".
    if (heldHtml && !(result.pictureSeen && heldHtml->data.contains("SourceURL:htt"))) {
        writer.appendRecord(heldHtml->number, heldHtml->name, heldHtml->data);
        ++result.count;
        result.htmlWritten = true;
        result.html = heldHtml->data;
    }

    // The HTML's text is worked out only when there is neither text nor picture.
    const QString htmlWords = !textSeen && !result.pictureSeen && heldHtml ? htmlText(heldHtml->data) : QString();
    if (!htmlWords.isEmpty()) {
        // A clip offered as HTML alone is named and previewed by its text.
        descriptionBytes = textDescription(htmlWords.left(kPreviewCharacters));
    } else if (!textSeen) {
        // Without text, a picture is described by its thumbnail or kUnableToDisplay, and anything
        // else by kUnableToDisplay with a name chosen by whether pathList equals "x".
        if (result.pictureSeen && !head.isEmpty())
            descriptionBytes = description(head, QLatin1String(kGraphicClipName));
        else if (result.pictureSeen)
            // A picture that cannot be shrunk still gets a readable description.
            descriptionBytes = description(kUnableToDisplay, QLatin1String(kGraphicClipName));
        else
            descriptionBytes = description(
                kUnableToDisplay, QLatin1String(pathList == "x" ? kFileOrFolderName : kProgramSpecificName));
    }
    // Staged and in-place writing differ only in how the description reaches its file.
    const bool described = how == SnapshotWrite::Staged ? writeStagedFile(descriptionPath, descriptionBytes)
                                                        : replaceFileContent(descriptionPath, descriptionBytes);
    // Because && stops early, the data file is finished only after the description was written;
    // written needs both.
    result.written = described && writer.finish(result.count);
    return result;
}

} // namespace rovan
