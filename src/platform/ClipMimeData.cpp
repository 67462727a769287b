/*
 * Turns a stored clip's formats into the MIME offers of a clipboard selection. The constructor
 * decides once which names are offered, keeping the first offer of each name and holding the raw
 * bytes. retrieveData makes the PNG, BMP and text forms on each request. Text is kept apart from
 * the offer list, so it can be handed out as QString or as bytes.
 */
#include "ClipMimeData.h"

#include "ClipboardMapping.h"
#include "DibImage.h"
#include "FormatRegistry.h"
#include "HtmlEnvelope.h"
#include "capture/StripFormat15.h"
#include "store/ClipDataFile.h"
#include "store/StoreText.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <QtEndian>

namespace rovan {

namespace {

constexpr int kBitmapFileHeaderSize = 14;
const QString kPng = QStringLiteral("image/png");
const QString kBmp = QStringLiteral("image/bmp");
const QString kText = QStringLiteral("text/plain");

// A bitmap file: the 14-byte file header in front of the DIB.
QByteArray bitmapFile(const QByteArray &dib)
{
    QByteArray header(kBitmapFileHeaderSize, '\0');
    header[0] = 'B';
    header[1] = 'M';
    // Fills the file header with the total size at byte 2 and, at byte 10, where the pixels start.
    // That is after the DIB header and any palette, both read from the DIB's own fields.
    qToLittleEndian<quint32>(quint32(kBitmapFileHeaderSize + dib.size()), header.data() + 2);
    const quint32 colours = dib.size() >= 36 ? qFromLittleEndian<quint32>(dib.constData() + 32) : 0;
    const int bits = dib.size() >= 16 ? qFromLittleEndian<quint16>(dib.constData() + 14) : 24;
    // A palette is counted only at 8 bits or fewer, and a count of zero means the full table. An
    // 8-bit DIB with a 40-byte header and no count gives 14+40+256*4 = 1078; a 24-bit one gives
    // 54.
    const quint32 paletteSize = bits <= 8 ? (colours ? colours : (1u << bits)) * 4 : 0;
    const quint32 headerSize = dib.size() >= 4 ? qFromLittleEndian<quint32>(dib.constData()) : 40;
    qToLittleEndian<quint32>(kBitmapFileHeaderSize + headerSize + paletteSize, header.data() + 10);
    return header + dib;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage imageOfFile(const QByteArray &file)
{
    return QImage::fromData(file);
}

QByteArray textOf(const QByteArray &record)
{
    // Text ends at the first NUL; a record without one is taken whole.
    const qsizetype zero = record.indexOf('\0');
    return zero < 0 ? record : record.left(zero);
}

} // namespace

ClipMimeData::ClipMimeData(const QList<ClipboardFormat> &formats)
{
    QStringList offered;
    auto offer = [&](const QString &name, const QByteArray &data, Made made = Made::AsStored) {
        if (offered.contains(name))
            return;
        offered.append(name);
        m_offers.append({name, data, made});
    };
    QByteArray oemText;
    for (const ClipboardFormat &format : formats) {
        switch (format.number) {
        case 1:
            // Only the first text record's bytes are kept, matching offer's first-wins rule. The
            // offer carries no data, because retrieveData answers text/plain from m_textBytes.
            if (!offered.contains(kText))
                m_textBytes = textOf(format.data);
            offer(kText, {});
            break;
        // Held until the end. It is used only when no record numbered 1 gave text, and the last
        // such record wins.
        case 7: oemText = format.data; break;
        case 8:
            offer(kPng, format.data, Made::PngOfDib);
            offer(kBmp, format.data, Made::BmpOfDib);
            break;
        case 15: {
            const QByteArray list = StripFormat15(format.data, QString());
            if (list == "x")
                break;
            QByteArray uris;
            QByteArray gnome = "copy";
            // Each path becomes a file URL, ended by CRLF in text/uri-list and separated by
            // newlines after "copy" in the GNOME list.
            for (const QByteArray &path : list.split('\n')) {
                const QByteArray url = QUrl::fromLocalFile(QString::fromUtf8(path.trimmed())).toEncoded();
                uris += url + "\r\n";
                gnome += "\n" + url;
            }
            offer(QStringLiteral("text/uri-list"), uris);
            offer(QStringLiteral("x-special/gnome-copied-files"), gnome);
            break;
        }
        default:
            if (format.name == QLatin1String(kHtmlFormatName)) {
                offer(QStringLiteral("text/html"), unwrapHtml(format.data));
            } else if (isPictureFileName(format.name) && isOfferableName(format.name)) {
                // The file as it came, then the usual two made from it.
                offer(format.name.toLower(), format.data);
                // The PNG and BMP made from the file are skipped when an earlier record already
                // took those names.
                offer(kPng, format.data, Made::PngOfFile);
                offer(kBmp, format.data, Made::BmpOfFile);
            } else if (isOfferableName(format.name)) {
                offer(format.name, format.data);
            }
        }
    }
    if (!oemText.isNull() && !offered.contains(kText)) {
        m_textBytes = textOf(oemText);
        offer(kText, {});
    }
    offer(QLatin1String(kMarkerFormatName), "ok");
}

const QString &ClipMimeData::decodedText() const
{
    // Decoded once, on first use, then reused.
    if (!m_textDecoded) {
        m_text = StoreText::decode(m_textBytes);
        m_textDecoded = true;
    }
    return m_text;
}

QStringList ClipMimeData::formats() const
{
    QStringList names;
    for (const auto &offer : m_offers)
        names.append(offer.name);
    return names;
}

bool ClipMimeData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant ClipMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType == kText) {
        // A QString request gets the decoded text. Any other gets the stored bytes when they are
        // valid UTF-8, otherwise the decoded text re-encoded.
        if (type.id() == QMetaType::QString)
            return decodedText();
        // UTF-8 as stored goes out as it is, without a round trip through QString.
        return QUtf8StringView(m_textBytes).isValidUtf8() ? m_textBytes : decodedText().toUtf8();
    }
    for (const Offer &offer : m_offers) {
        if (offer.name != mimeType)
            continue;
        switch (offer.made) {
        case Made::AsStored: return offer.data;
        case Made::BmpOfDib: return bitmapFile(offer.data);
        case Made::PngOfDib: return pngOf(dibToImage(offer.data));
        case Made::PngOfFile: return pngOf(imageOfFile(offer.data));
        // A picture file reaches BMP through a decoded image and a new DIB.
        case Made::BmpOfFile: return bitmapFile(imageToDib(imageOfFile(offer.data)));
        }
    }
    // An unknown name gives an empty QVariant.
    return {};
}

} // namespace rovan
