/*
 * Builds and reads the clipboard HTML envelope. wrapHtml lays out the header, the opening markers,
 * the page and the closing markers, then writes the byte offsets into the header's ten-digit
 * fields. unwrapHtml reads StartHTML and EndHTML from the header and cuts out that range. It
 * returns its input unchanged when the header is missing or its offsets fall outside the data.
 */
#include "HtmlEnvelope.h"

namespace rovan {

static QByteArray offsetField(qsizetype value)
{
    // The value is padded with zeros to ten digits, so each field keeps the length of its
    // "0000000000" placeholder.
    return QByteArray::number(qint64(value)).rightJustified(10, '0');
}

QByteArray wrapHtml(const QByteArray &html, const QByteArray &sourceUrl)
{
    static const QByteArray kPrefix = "<html><body>\r\n<!--StartFragment-->";
    static const QByteArray kSuffix = "<!--EndFragment-->\r\n</body>\r\n</html>";
    const QByteArray headerTemplate =
        "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
        "StartFragment:0000000000\r\nEndFragment:0000000000\r\n" +
        (sourceUrl.isEmpty() ? QByteArray() : "SourceURL:" + sourceUrl + "\r\n");
    // Offsets can be taken from the template because every filled-in field is as long as its
    // placeholder. Without SourceURL the header is 105 bytes and the prefix 34, so StartFragment
    // is 139; for 10 bytes of HTML, EndFragment is 149 and EndHTML 185.
    const qsizetype startHtml = headerTemplate.size();
    const qsizetype startFragment = startHtml + kPrefix.size();
    const qsizetype endFragment = startFragment + html.size();
    const qsizetype endHtml = endFragment + kSuffix.size();
    QByteArray header = headerTemplate;
    header.replace("StartHTML:0000000000", "StartHTML:" + offsetField(startHtml));
    header.replace("EndHTML:0000000000", "EndHTML:" + offsetField(endHtml));
    header.replace("StartFragment:0000000000", "StartFragment:" + offsetField(startFragment));
    header.replace("EndFragment:0000000000", "EndFragment:" + offsetField(endFragment));
    return header + kPrefix + html + kSuffix;
}

static qsizetype headerValue(const QByteArray &envelope, const QByteArray &field)
{
    const qsizetype at = envelope.indexOf(field);
    if (at < 0)
        return -1;
    const qsizetype start = at + field.size();
    const qsizetype end = envelope.indexOf('\n', start);
    bool ok = false;
    // trimmed() drops the "\r" before the line's "\n"; a value that is not a number gives -1.
    const qsizetype value = envelope.mid(start, end - start).trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

QByteArray unwrapHtml(const QByteArray &envelope)
{
    if (!envelope.startsWith("Version:"))
        return envelope;
    const qsizetype start = headerValue(envelope, "StartHTML:");
    const qsizetype end = headerValue(envelope, "EndHTML:");
    if (start < 0 || end < start || end > envelope.size())
        return envelope;
    return envelope.mid(start, end - start);
}

} // namespace rovan
