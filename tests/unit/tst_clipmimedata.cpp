#include "platform/ClipMimeData.h"
#include "platform/ClipboardMapping.h"
#include "platform/DibImage.h"
#include "platform/HtmlEnvelope.h"

#include <QImage>
#include <QTest>

using namespace rovan;

class TestClipMimeData : public QObject
{
    Q_OBJECT
private slots:
    void reverseOfCapture()
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        const ClipMimeData mime({{1, {}, QByteArray("caf\xc3\xa9\0slack", 11)},
                                 {8, {}, imageToDib(image)},
                                 {15, {}, dropFilesRecord({"/tmp/a b", "/etc/hosts"})},
                                 {0xC001, "HTML Format", wrapHtml("<i>x</i>")},
                                 {0xC002, "application/x-custom", "raw"}});
        QCOMPARE(mime.formats(), (QStringList{"text/plain", "image/png", "image/bmp", "text/uri-list",
                                              "x-special/gnome-copied-files", "text/html",
                                              "application/x-custom", "rovanClipData"}));
        QCOMPARE(mime.text(), QStringLiteral("café"));
        QCOMPARE(mime.data("text/uri-list"), QByteArray("file:///tmp/a%20b\r\nfile:///etc/hosts\r\n"));
        QCOMPARE(mime.data("x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///tmp/a%20b\nfile:///etc/hosts"));
        QVERIFY(mime.data("text/html").startsWith("<html><body>"));
        QCOMPARE(mime.data("application/x-custom"), QByteArray("raw"));
        QCOMPARE(mime.data("rovanClipData"), QByteArray("ok"));
        QCOMPARE(QImage::fromData(mime.data("image/png"), "PNG").pixel(5, 3), qRgb(1, 2, 3));
        const QImage bmp = QImage::fromData(mime.data("image/bmp"), "BMP");
        QCOMPARE(bmp.size(), QSize(6, 4));
        QCOMPARE(bmp.pixel(0, 0), qRgb(1, 2, 3));
    }

    void oemTextStandsInForText()
    {
        const ClipMimeData mime({{7, {}, QByteArray("dos\0", 4)}});
        QCOMPARE(mime.text(), QStringLiteral("dos"));
        QCOMPARE(mime.formats(), (QStringList{"text/plain", "rovanClipData"}));
    }

    // Records that name protocol targets or carry control characters (from a
    // foreign or damaged clip) are never offered: an application asking for
    // TARGETS must get the real list.
    void protocolAndControlNamesAreNotOffered()
    {
        const ClipMimeData data({{0xC001, "TARGETS", "junk"},
                                 {0xC002, "INCR", "junk"},
                                 {0xC003, "MULTIPLE", "junk"},
                                 {0xC004, "bad\nname", "junk"},
                                 {0xC005, "application/x-fine", "kept"}});
        QCOMPARE(data.formats(), (QStringList{"application/x-fine", "rovanClipData"}));
    }

    void emptyClipOffersOnlyTheMarker()
    {
        const ClipMimeData mime({});
        QCOMPARE(mime.formats(), QStringList{"rovanClipData"});
    }
};

QTEST_GUILESS_MAIN(TestClipMimeData)
#include "tst_clipmimedata.moc"
