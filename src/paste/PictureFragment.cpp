/*
 * Builds the HTML clipboard text offered with a pasted picture, the small page written beside it,
 * and the copy's file name. htmlPictureFragment works out every offset first, from the sizes of
 * the same pieces it then joins. The sums and the join order must therefore change together.
 * tempHtmlPage reuses the same IMG element without the envelope.
 */
#include "PictureFragment.h"

#include "store/StoreText.h"

#include <QUrl>

namespace rovan {

namespace {

// The body opener's trailing CRLF is counted through kBody.size(). The offsets are byte counts, so
// these stay byte arrays.
const QByteArray kCrLf = "\r\n";
const QByteArray kBody = "<HTML><HEAD></HEAD><BODY>\r\n";
const QByteArray kEnd = "</body></html>";

// The picture as a file:// address: programs that take HTML resolve only
// addresses, a bare path reads to them as a page-relative name.
QByteArray imageElement(const QString &jpegPath, int width, int height)
{
    return "<IMG Height=" + QByteArray::number(height) + " src=\"" +
           QUrl::fromLocalFile(jpegPath).toEncoded() + "\" width=" + QByteArray::number(width) + ">";
}

QByteArray nineDigits(qsizetype value)
{
    // Pads to the nine digits the fixed header lengths assume: 151 becomes "000000151".
    return QByteArray::number(qint64(value)).rightJustified(9, '0');
}

} // namespace

QByteArray htmlPictureFragment(const QString &dataFolder, const QString &jpegPath, int width, int height)
{
    const QByteArray sourceUrl = "SourceURL:" + StoreText::encode(dataFolder) + "Temp.htp" + kCrLf;
    const QByteArray doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">" + kCrLf;
    const QByteArray image = imageElement(jpegPath, width, height);
    const QByteArray startFragment = "<!--StartFragment-->";
    const QByteArray endFragment = "<!--EndFragment-->";

    // The seven header lines have fixed lengths: their offsets can be known first.
    const qsizetype header =
        QByteArray("Version:1.0\r\n").size() + QByteArray("StartHTML:000000000\r\n").size() +
        QByteArray("EndHTML:000000000\r\n").size() + QByteArray("StartFragment:000000000\r\n").size() +
        QByteArray("EndFragment:000000000\r\n").size() + QByteArray("StartSelection:000000000\r\n").size() +
        QByteArray("EndSelection:000000000\r\n").size();
    // The seven lines add up to 13+21+19+25+23+26+24 = 151 bytes, so StartHTML is 151 plus the
    // source line and points at the doctype.
    const qsizetype startHtml = header + sourceUrl.size();
    const qsizetype fragmentStart =
        startHtml + doctype.size() + kCrLf.size() + kBody.size() + startFragment.size();
    const qsizetype fragmentEnd = fragmentStart + image.size();
    // EndHTML is the size of the whole result, and the selection offsets repeat the fragment ones.
    const qsizetype endHtml = fragmentEnd + endFragment.size() + kEnd.size();

    return "Version:1.0" + kCrLf + "StartHTML:" + nineDigits(startHtml) + kCrLf +
           "EndHTML:" + nineDigits(endHtml) + kCrLf + "StartFragment:" + nineDigits(fragmentStart) + kCrLf +
           "EndFragment:" + nineDigits(fragmentEnd) + kCrLf + "StartSelection:" + nineDigits(fragmentStart) +
           kCrLf + "EndSelection:" + nineDigits(fragmentEnd) + kCrLf + sourceUrl + doctype + kCrLf + kBody +
           startFragment + image + endFragment + kEnd;
}

QByteArray tempHtmlPage(const QString &jpegPath, int width, int height)
{
    return kBody + imageElement(jpegPath, width, height) + kCrLf + kEnd + kCrLf;
}

QString pictureCopyName(int counter)
{
    return QStringLiteral("OL%1.jpg").arg(counter);
}

} // namespace rovan
