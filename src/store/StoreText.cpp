#include "StoreText.h"

#include <QStringDecoder>

namespace rovan::StoreText {

// windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned
// codes map to the C1 controls as Windows itself does.
static const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

static QString decodeCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// Decodes UTF-8 (a BOM kept as a character), or windows-1252 when the bytes
// are not UTF-8. Stateless decoding counts an incomplete sequence at the end
// as an error; stateful decoding keeps it in the decoder's state, which drops
// it.
static QString decodeText(const QByteArray &bytes, bool cut)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           cut ? QStringConverter::Flag::ConvertInitialBom
                               : QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return decodeCp1252(bytes);
    return text;
}

QString decode(const QByteArray &bytes)
{
    return decodeText(bytes, false);
}

QString decodeCut(const QByteArray &bytes)
{
    return decodeText(bytes, true);
}

QByteArray encode(const QString &text)
{
    return text.toUtf8();
}

QString fittingPrefix(const QString &text, int width)
{
    // Whole characters (surrogate pairs kept together) while they fit.
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(i, len).toUtf8().size();
        if (bytes + size > width)
            break;
        bytes += size;
        i += len;
    }
    return text.left(i);
}

QByteArray fixedField(const QString &text, int width)
{
    QByteArray out = encode(fittingPrefix(text, width));
    out.append(width - out.size(), ' ');
    return out;
}

QString trimTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace rovan::StoreText
