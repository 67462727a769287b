/*
 * Tests for ClipMimeData, which turns stored clip records (a format number, an optional name and
 * bytes) into the MIME types a Qt clipboard offers. Each test builds one from a list of records
 * and checks the order of formats() and the bytes data() returns for a type. Every list ends with
 * rovanClipData, whose data is "ok".
 */
#include "platform/ClipMimeData.h"
#include "platform/ClipboardMapping.h"
#include "platform/DibImage.h"
#include "platform/HtmlEnvelope.h"

#include <QBuffer>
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
        // In the expected list, format 1 gives text/plain, 8 gives PNG and BMP, 15 gives both
        // file-list types, and named records keep their names.
        const ClipMimeData mime({{1, {}, QByteArray("caf\xc3\xa9\0slack", 11)},
                                 {8, {}, imageToDib(image)},
                                 {15, {}, dropFilesRecord({"/tmp/a b", "/etc/hosts"})},
                                 {0xC001, "HTML Format", wrapHtml("<i>x</i>")},
                                 {0xC002, "application/x-custom", "raw"}});
        QCOMPARE(mime.formats(), (QStringList{"text/plain", "image/png", "image/bmp", "text/uri-list",
                                              "x-special/gnome-copied-files", "text/html",
                                              "application/x-custom", "rovanClipData"}));
        // Text stops at the zero byte and is read as UTF-8, so C3 A9 becomes é.
        QCOMPARE(mime.text(), QStringLiteral("café"));
        // The space in a path is percent-encoded. uri-list lines end in CR LF, while the GNOME
        // list starts with "copy" and uses LF with no final break.
        QCOMPARE(mime.data("text/uri-list"), QByteArray("file:///tmp/a%20b\r\nfile:///etc/hosts\r\n"));
        QCOMPARE(mime.data("x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///tmp/a%20b\nfile:///etc/hosts"));
        // The stored HTML envelope is unwrapped into a plain HTML document.
        QVERIFY(mime.data("text/html").startsWith("<html><body>"));
        QCOMPARE(mime.data("application/x-custom"), QByteArray("raw"));
        QCOMPARE(mime.data("rovanClipData"), QByteArray("ok"));
        // PNG and BMP are both made from the DIB; pixel and size checks show colour and dimensions
        // survive each conversion.
        QCOMPARE(QImage::fromData(mime.data("image/png"), "PNG").pixel(5, 3), qRgb(1, 2, 3));
        const QImage bmp = QImage::fromData(mime.data("image/bmp"), "BMP");
        QCOMPARE(bmp.size(), QSize(6, 4));
        QCOMPARE(bmp.pixel(0, 0), qRgb(1, 2, 3));
    }

    // A picture kept as its file goes out as it came, byte for byte; PNG and
    // a bitmap file are made from it when asked for.
    void pictureFileGoesOutAsItCame_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QStringList>("offered");
        // A PNG file is offered once, not twice; a JPEG offers its own type first, then PNG and
        // BMP.
        QTest::newRow("png") << "image/png" << QByteArray("PNG") << QStringList{"image/png", "image/bmp", "rovanClipData"};
        QTest::newRow("jpeg") << "image/jpeg" << QByteArray("JPEG")
                              << QStringList{"image/jpeg", "image/png", "image/bmp", "rovanClipData"};
    }
    void pictureFileGoesOutAsItCame()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, format);
        QFETCH(QStringList, offered);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 255));
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        // Quality 100 keeps the JPEG close to the fill colour.
        QVERIFY(image.save(&buffer, format.constData(), 100));
        const ClipMimeData mime({{0xC003, type, file}});
        QCOMPARE(mime.formats(), offered);
        // The stored file comes back byte for byte under its own type.
        QCOMPARE(mime.data(type), file);
        const QImage png = QImage::fromData(mime.data("image/png"), "PNG");
        const QImage bmp = QImage::fromData(mime.data("image/bmp"), "BMP");
        for (const QImage &made : {png, bmp}) {
            QCOMPARE(made.size(), QSize(6, 4));
            // JPEG is lossy, so the check allows a margin instead of an exact pixel.
            QVERIFY(qBlue(made.pixel(3, 2)) > 240 && qRed(made.pixel(3, 2)) < 16);
        }
    }

    void oemTextStandsInForText()
    {
        // Format 7 on its own still gives text/plain, stopping at its zero byte.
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
        // Only the record with a legal, unreserved name remains, followed by the marker.
        QCOMPARE(data.formats(), (QStringList{"application/x-fine", "rovanClipData"}));
    }

    void emptyClipOffersOnlyTheMarker()
    {
        const ClipMimeData mime({});
        // Even a clip with no records offers the marker.
        QCOMPARE(mime.formats(), QStringList{"rovanClipData"});
    }
};

QTEST_GUILESS_MAIN(TestClipMimeData)
#include "tst_clipmimedata.moc"
