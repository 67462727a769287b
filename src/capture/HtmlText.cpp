/*
 * Turns an HTML clipboard record into plain text. fragmentOf cuts out the part marked by the
 * StartFragment and EndFragment offsets, or skips the header lines. htmlText keeps the first 64
 * KiB of that and uses regular expressions to drop hidden elements, comments and tags, turning
 * closing block tags into line breaks. decodeReferences then replaces numeric and a few named
 * character references. Last, each line is trimmed and empty lines are dropped at both ends.
 */
#include "HtmlText.h"

#include <QHash>
#include <QRegularExpression>

namespace rovan {

namespace {

constexpr qsizetype kReadBytes = 64 * 1024;

// The fragment an envelope marks, else everything after its header lines.
QByteArray fragmentOf(const QByteArray &data)
{
    // The headers are searched for only in the first 1024 bytes; a missing key gives -1. Latin-1
    // keeps one character per byte, so the offsets count bytes.
    const auto offset = [&data](const QString &key) -> qsizetype {
        const QRegularExpression header(QStringLiteral("^%1:\\s*(\\d{1,10})\\s*$").arg(key),
                                        QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = header.match(QString::fromLatin1(data.left(1024)));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    };
    const qsizetype start = offset(QStringLiteral("StartFragment"));
    const qsizetype end = offset(QStringLiteral("EndFragment"));
    // The offsets are used only when both are present, in order, and inside the data:
    // StartFragment 150 and EndFragment 400 in 500 bytes give bytes 150 to 399.
    if (start >= 0 && end > start && end <= data.size())
        return data.mid(start, end - start);
    // The anchored pattern matches zero or more known header lines at the start; the length it
    // captures is the number of bytes to skip, which is zero when there is no header.
    static const QRegularExpression header(
        QStringLiteral("^((Version|StartHTML|EndHTML|StartFragment|EndFragment|StartSelection|EndSelection|"
                       "SourceURL):[^\\n]*\\n)*"));
    return data.mid(header.match(QString::fromLatin1(data.left(4096))).capturedLength());
}

// nbsp becomes a plain space, so the later simplified() folds it with the other blanks.
const QHash<QString, char32_t> kNamedReferences{{QStringLiteral("amp"), U'&'},  {QStringLiteral("lt"), U'<'},
                                                 {QStringLiteral("gt"), U'>'},   {QStringLiteral("quot"), U'"'},
                                                 {QStringLiteral("apos"), U'\''}, {QStringLiteral("nbsp"), U' '}};

QString decodeReferences(const QString &text)
{
    // Only references ending in ';' match. An unknown name makes value() return 0.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString name = match.captured(1);
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt();
        else
            code = kNamedReferences.value(name);
        // Code 0 (an unknown name or "&#0;"), anything past 0x10FFFF and surrogates keep the
        // reference as written: "&#65;" gives "A", while "&foo;" stays "&foo;".
        if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
            out += QString::fromUcs4(&code, 1);
        else
            out += match.captured(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

QString htmlText(const QByteArray &htmlFormat)
{
    // A name and a preview need no more than the beginning, and the lazy
    // patterns below cost time that grows faster than the text does.
    QString html = QString::fromUtf8(fragmentOf(htmlFormat).left(kReadBytes));
    // The lazy .*? and the backreference \1 end each match at the closing tag of the same element.
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lineBreak(QStringLiteral("<(br|/p|/div|/h[1-6]|/li|/tr)\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    // Hidden elements and comments go first, so their contents never reach the text.
    html.remove(hidden).remove(comment);
    // The source's own line breaks are blanks to a reader.
    html.replace(blanks, QStringLiteral(" "));
    // Breaks go in after the blanks are folded, so they survive, and before the general tag
    // pattern, which would delete the break tags.
    html.replace(lineBreak, QStringLiteral("\n"));
    html.remove(tag);
    // References are decoded after the tags are removed, so "&lt;b&gt;" shows as the text "<b>"
    // and is not stripped as a tag.
    QStringList lines = decodeReferences(html).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    // Only the empty lines at the ends are dropped; empty lines in between stay.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace rovan
