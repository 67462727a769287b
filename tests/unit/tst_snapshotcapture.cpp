/*
 * Tests captureSnapshot, which turns a list of clipboard formats into a clip's data file of format
 * records and its description file holding a name and either preview text or a JPEG thumbnail.
 * They also test Wordformat, a second pass over an already captured clip that may append
 * attachments and a better picture, and the htmlText and attachmentFolderOf helpers. Every capture
 * writes to the same Clip0 pair, which init deletes first, and uses thumbnailBound(15). Results
 * are read back through readAllRecords, readDescriptionTail and readDescriptionPreview.
 */
#include "capture/HtmlText.h"
#include "capture/SnapshotCapture.h"
#include "capture/Wordformat.h"
#include "platform/ClipboardMapping.h"
#include "platform/DibImage.h"
#include "platform/QtImageLibrary.h"
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// A solid-colour RGB32 picture turned into DIB bytes, the payload that the format 8 records carry
// in these tests.
static QByteArray dibOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 200));
    return imageToDib(image);
}

// A minimal HTML Format record holding only the version line and no offsets; tests pair it with
// other formats to see where HTML is written and what Wordformat does after it.
static const ClipboardFormat kHtml{0xC001, "HTML Format", "Version:0.9\r\n<b>x</b>"};

class TestSnapshotCapture : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QtImageLibrary m_images;
    QString m_data, m_description;

    // Captures into the Clip0 pair with thumbnailBound(15) and an empty OS code unless one is
    // given.
    SnapshotResult capture(const QList<ClipboardFormat> &formats, const QString &osCode = {})
    {
        ClipboardContent content;
        content.formats = formats;
        return captureSnapshot(content, m_data, m_description, osCode, m_images, thumbnailBound(15));
    }
    QList<FormatRecord> records() { return readAllRecords(m_data); }
    QString name() { return readDescriptionTail(m_description)->name; }

private slots:
    void init()
    {
        // m_dir is shared by all tests, so both files are removed before each one to keep earlier
        // captures from leaking in.
        m_data = m_dir.filePath("Clip0.img");
        m_description = m_dir.filePath("Clip0.tmb");
        QFile::remove(m_data);
        QFile::remove(m_description);
    }

    void textClip()
    {
        // Bytes after the text's zero (a foreign clip's slack) are kept as they are.
        const QByteArray text("\t Line one\x01\r\nLine two\0slack", 27);
        // The length 27 covers the zero and the five slack bytes, which a strlen-based copy would
        // cut off.
        const auto result = capture({{1, {}, text}, {0xC002, "Rich Text Format", "{\\rtf1}"}});
        QVERIFY(result.written);
        QCOMPARE(result.count, 2);
        QCOMPARE(records()[0].data, text);
        // The name drops the leading tab and blank and the \x01, and stops at the first line
        // break.
        QCOMPARE(name(), QStringLiteral("Line one"));
        // The preview shows the tab and blank as seven blanks, drops the \x01 and keeps the CRLF.
        QVERIFY(readWholeFile(m_description).startsWith("       Line one\r\nLine two"));
    }

    void leftOutFormats()
    {
        // Five OLE-style formats are left out by their exact names, so OLEish is kept; the two
        // empty records are left out too, leaving one record.
        const auto result = capture({{0xC003, "Embed Source", "e"},
                                     {0xC004, "Native", "n"},
                                     {0xC005, "Link Source", "l"},
                                     {0xC006, "ObjectDescriptor", "o"},
                                     {0xC007, "OLE Private Data", "p"},
                                     {0xC008, "OLEish", "kept"},
                                     {1, {}, QByteArray()},
                                     {0xC009, "Empty", QByteArray()}});
        QCOMPARE(result.count, 1);
        QCOMPARE(records()[0].name, QStringLiteral("OLEish"));
        // With nothing that can be shown, the clip gets the generic name and the fixed Unable to
        // display line.
        QCOMPARE(name(), QStringLiteral("Program Specific Clip"));
        QCOMPARE(readWholeFile(m_description).left(30), QByteArray("Unable to display this format."));
    }

    void emptyClipboardMakesEightByteClip()
    {
        QVERIFY(capture({}).written);
        // Even an empty clipboard writes eight bytes: four 0xFF bytes, then a zero long at offset
        // 4, where htmlHeldBackToTheEnd reads 3 for its three records.
        QCOMPARE(readWholeFile(m_data), QByteArray("\xff\xff\xff\xff\0\0\0\0", 8));
        QCOMPARE(name(), QStringLiteral("Program Specific Clip"));
    }

    void htmlHeldBackToTheEnd()
    {
        // HTML is offered first but must be written as the last of the three records.
        const auto result = capture({kHtml, {1, {}, QByteArray("x\0", 2)}, {0xC002, "Other", "o"}});
        QVERIFY(result.htmlWritten);
        const auto list = records();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[2].name, QStringLiteral("HTML Format"));
        QCOMPARE(longAt(readWholeFile(m_data), 4), 3);
    }

    // A clip offered as HTML alone is named and previewed by the text a
    // reader sees in it; the HTML itself is kept as it came.
    void htmlAloneIsNamedByItsText()
    {
        // The envelope's four offsets are ten-digit, zero-padded numbers, so its length is fixed:
        // 13 for the version line and 22, 20, 26 and 24 for the four offset lines, 105 in all, as
        // the QCOMPARE below checks.
        const QByteArray page = "<html><body><!--StartFragment--><h1>Price&nbsp;list</h1>"
                                "<p>Tea &amp; coffee<br>3&#8364;</p><!--EndFragment--></body></html>";
        const auto number = [](qsizetype n) { return QByteArray::number(qlonglong(n)).rightJustified(10, '0'); };
        const qsizetype headerSize = 105;
        // The fragment runs from the h1 tag to the EndFragment comment, with offsets counted from
        // the start of the envelope.
        const qsizetype start = headerSize + page.indexOf("<h1>");
        const qsizetype end = headerSize + page.indexOf("<!--EndFragment");
        const QByteArray envelope = "Version:0.9\r\nStartHTML:" + number(headerSize) + "\r\nEndHTML:" +
                                    number(headerSize + page.size()) + "\r\nStartFragment:" + number(start) +
                                    "\r\nEndFragment:" + number(end) + "\r\n";
        QCOMPARE(envelope.size(), headerSize);
        const auto result = capture({{0xC001, "HTML Format", envelope + page}});
        QVERIFY(result.htmlWritten);
        QCOMPARE(records().first().data, envelope + page);
        // The name comes from the heading, with &nbsp; read as a blank; the preview decodes &amp;
        // and &#8364; and turns br into a line break.
        QCOMPARE(name(), QStringLiteral("Price list"));
        QVERIFY(readWholeFile(m_description).contains(QStringLiteral("Tea & coffee\n3€").toUtf8()));
    }

    void htmlTextAsAReaderSeesIt_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        // Block elements split lines, source line breaks collapse to a blank, style, script and
        // comments vanish, an unknown or surrogate reference stays as written, and tags alone give
        // empty text.
        QTest::newRow("no envelope") << QByteArray("<p>a</p><p>b</p>") << "a\nb";
        QTest::newRow("source line breaks are blanks") << QByteArray("<div>a\n  b</div>") << "a b";
        QTest::newRow("scripts, styles, comments") << QByteArray("<style>p{}</style><script>x()</script><!-- c -->z")
                                                   << "z";
        QTest::newRow("unknown reference kept") << QByteArray("a &bogus; b") << "a &bogus; b";
        QTest::newRow("no surrogate from a reference") << QByteArray("&#xD800;") << "&#xD800;";
        QTest::newRow("nothing but tags") << QByteArray("<img src=x><br>") << "";
    }
    void htmlTextAsAReaderSeesIt()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, text);
        // Each row gets only the version line ahead of the HTML, so htmlText must work without any
        // offsets.
        QCOMPARE(htmlText("Version:0.9\r\n" + html), text);
    }

    void webPictureKeepsNoHtml()
    {
        const ClipboardFormat webHtml{0xC001, "HTML Format", "Version:0.9\r\nSourceURL:https://x/\r\n<img>"};
        // With a SourceURL present the HTML is not stored, leaving the DIB as the only record.
        const auto result = capture({webHtml, {8, {}, dibOfSize(20, 10)}});
        QVERIFY(!result.htmlWritten);
        QCOMPARE(records().size(), 1);
        QCOMPARE(name(), QStringLiteral("Graphic Clip"));
        const QImage thumbnail = QImage::fromData(readDescriptionPreview(m_description).head, "JPEG");
        QCOMPARE(thumbnail.size(), QSize(20, 10)); // smaller than the bound: own size
    }

    void pictureThumbnailFitsTheBound()
    {
        // 3840 by 2160 scaled to the 303-wide bound gives a height of round(2160 * 303 / 3840) =
        // round(170.44) = 170.
        capture({{8, {}, dibOfSize(3840, 2160)}});
        const QImage thumbnail = QImage::fromData(readDescriptionPreview(m_description).head, "JPEG");
        QCOMPARE(thumbnail.width(), thumbnailBound(15).width());
        QCOMPARE(thumbnail.height(), qRound(2160.0 * thumbnailBound(15).width() / 3840));
        // thumbnailBound gives the same 303 by 308 for both 15 and 12.
        QCOMPARE(thumbnailBound(15), QSize(303, 308));
        QCOMPARE(thumbnailBound(12), QSize(303, 308));
    }

    // A picture kept as its file: stored byte for byte, named and shown by a
    // thumbnail made from it, and no bitmap beside it.
    void pictureFileKeptWithItsThumbnail()
    {
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(qRgb(40, 90, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        // The PNG is stored as the only record, with no DIB made from it; its thumbnail scales
        // like the DIB case, to 303 by 170.
        capture({{0xC005, "image/png", png}});
        const QList<FormatRecord> stored = records();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].name, QStringLiteral("image/png"));
        QCOMPARE(stored[0].data, png);
        QCOMPARE(name(), QStringLiteral("Graphic Clip"));
        const QImage thumbnail = QImage::fromData(readDescriptionPreview(m_description).head, "JPEG");
        QCOMPARE(thumbnail.width(), thumbnailBound(15).width());
        QCOMPARE(thumbnail.height(), qRound(2160.0 * thumbnailBound(15).width() / 3840));
    }

    void pictureThatDoesNotDecodeStillNamed()
    {
        // Sixty bytes of z under format 8 cannot decode, yet the clip is still named as a picture
        // and the preview falls back to the fixed line.
        capture({{8, {}, QByteArray(60, 'z')}});
        QCOMPARE(name(), QStringLiteral("Graphic Clip"));
        QVERIFY(readWholeFile(m_description).startsWith("Unable to display this format."));
    }

    void fileListBecomesPathText()
    {
        // Two paths go in, so the generated text record joins them with a newline and ends with a
        // zero, written as the third record after the two given.
        const QByteArray drop = dropFilesRecord({"/tmp/one.txt", "/tmp/two"});
        const auto result = capture({{15, {}, drop}, {0xC00A, "FileName", "/tmp/one.txt\0"}});
        QCOMPARE(result.count, 3);
        const auto list = records();
        QCOMPARE(list[1].name, QStringLiteral("FileName"));
        QCOMPARE(list[2].format, 1);
        QCOMPARE(list[2].data, QByteArray("/tmp/one.txt\n/tmp/two") + '\0');
        QCOMPARE(name(), QStringLiteral("/tmp/one.txt"));
    }

    void fileListAfterTextGetsNoGeneratedText()
    {
        // Because text is offered first, no path text is made: count 3 is just the three given
        // records, and the name comes from the typed text.
        const auto result = capture({{1, {}, QByteArray("typed\0", 6)},
                                     {15, {}, dropFilesRecord({"/tmp/a"})},
                                     {0xC00A, "FileName", "/tmp/a\0"}});
        QCOMPARE(result.count, 3);
        QCOMPARE(name(), QStringLiteral("typed"));
    }

    void unreadableFileListIsFileOrFolderClip()
    {
        // Eight bytes of 0x01 do not read as a file list, so no text is generated, the count stays
        // 2 and the clip gets the file-or-folder name.
        const auto result = capture({{15, {}, QByteArray(8, '\x01')}, {0xC00A, "FileName", "?"}});
        QCOMPARE(result.count, 2);
        QCOMPARE(name(), QStringLiteral("File or Folder Clip"));
        QVERIFY(readWholeFile(m_description).startsWith("Unable to display this format."));
    }

    void wordformatWebHtmlGetsLongZero()
    {
        const auto result = capture({{1, {}, QByteArray("t\0", 2)}, kHtml});
        const QByteArray before = readWholeFile(m_data);
        QTemporaryDir attachments;
        const QByteArray html = "SourceURL:https://x/\r\n<a href=\"file:///" +
                                attachments.filePath("a.txt").mid(1).toUtf8() + "\">";
        Wordformat(m_data, html, false, result.count, m_description, m_images, thumbnailBound(15),
                   QDir::tempPath());
        // With nothing attached, Wordformat only appends four zero bytes to the data file.
        QCOMPARE(readWholeFile(m_data), before + QByteArray(4, '\0'));
    }

    void wordformatAttachesTempFolderAndTakesBetterPicture()
    {
        QTemporaryDir folder; // inside the system's temporary folder
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The folder holds two pictures and an XML file, plus a subfolder and a link to a file
        // outside it, neither of which may be attached.
        QVERIFY(picture.save(folder.filePath("image001.png")));
        QVERIFY(picture.scaled(80, 60).save(folder.filePath("image002.jpg")));
        QVERIFY(replaceFileContent(folder.filePath("z-filelist.xml"), "<xml/>"));
        QDir().mkdir(folder.filePath("subfolder"));
        QFile::link("/etc/hostname", folder.filePath("link"));

        const auto result = capture({{8, {}, dibOfSize(10, 10)}, kHtml});
        // The path is percent-encoded with slashes kept, so Wordformat must decode it to find the
        // folder.
        const QByteArray html = "<img src=x href=\"file:///" +
                                QUrl::toPercentEncoding(folder.filePath("image001.png").mid(1), "/") + "\">";
        Wordformat(m_data, html, result.pictureSeen, result.count, m_description, m_images,
                   thumbnailBound(15), QDir::tempPath());

        const QList<Attachment> attached = readAttachmentList(m_data);
        QStringList names;
        for (const Attachment &a : attached)
            names.append(QFileInfo(a.path).fileName());
        // Only the three regular files are attached, in this order; the subfolder and the link are
        // skipped.
        QCOMPARE(names, (QStringList{"image001.png", "image002.jpg", "z-filelist.xml"}));
        QCOMPARE(attached[2].content, QByteArray("<xml/>"));
        // The first listed file is a png, so the second one gives the picture.
        const auto list = records();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[2].format, 8);
        // The 80 by 60 jpg is added as a third record in DIB form and gives the thumbnail, ahead
        // of the captured 10 by 10 picture.
        QCOMPARE(dibToImage(list[2].data).size(), QSize(80, 60));
        QCOMPARE(name(), QStringLiteral("Graphic Clip"));
        QCOMPARE(QImage::fromData(readDescriptionPreview(m_description).head, "JPEG").size(), QSize(80, 60));
    }

    void wordformatLonePngGivesNoPicture()
    {
        QTemporaryDir folder;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath("image001.png")));
        const auto result = capture({{8, {}, dibOfSize(10, 10)}, kHtml});
        const QByteArray html = "href=\"file:///" + folder.filePath("image001.png").mid(1).toUtf8() + "\"";
        Wordformat(m_data, html, result.pictureSeen, result.count, m_description, m_images,
                   thumbnailBound(15), QDir::tempPath());
        // The png is still attached, but with no second file no picture is added: two records
        // remain and the thumbnail stays the captured 10 by 10.
        QCOMPARE(readAttachmentList(m_data).size(), 1);
        QCOMPARE(records().size(), 2);
        QCOMPARE(QImage::fromData(readDescriptionPreview(m_description).head, "JPEG").size(), QSize(10, 10));
    }

    void wordformatIgnoresFoldersOutsideTemp_data()
    {
        QTest::addColumn<QString>("linkedFile");
        QTest::newRow("system folder") << "/etc/hostname";
        // A path that starts in the temp folder but climbs out with .. must be refused like a
        // plain system path.
        QTest::newRow("dot-dot out of temp") << QDir::tempPath() + "/../etc/hostname";
    }
    void wordformatIgnoresFoldersOutsideTemp()
    {
        QFETCH(QString, linkedFile);
        const auto result = capture({{1, {}, QByteArray("t\0", 2)}, kHtml});
        const QByteArray before = readWholeFile(m_data);
        const QByteArray html = "<a href=\"file:///" + linkedFile.mid(1).toUtf8() + "\">";
        Wordformat(m_data, html, false, result.count, m_description, m_images, thumbnailBound(15),
                   QDir::tempPath());
        // A refused link leaves the same four zero bytes as an empty attachment list.
        QCOMPARE(readWholeFile(m_data), before + QByteArray(4, '\0'));
    }

    void wordformatIgnoresLinkOutOfTemp()
    {
        QTemporaryDir folder;
        // The link inside the temporary folder points at /etc, so a path through it starts in temp
        // but resolves outside it and must be refused.
        QVERIFY(QFile::link("/etc", folder.filePath("etc")));
        const auto result = capture({{1, {}, QByteArray("t\0", 2)}, kHtml});
        const QByteArray before = readWholeFile(m_data);
        const QByteArray html =
            "<a href=\"file:///" + folder.filePath("etc/hostname").mid(1).toUtf8() + "\">";
        Wordformat(m_data, html, false, result.count, m_description, m_images, thumbnailBound(15),
                   QDir::tempPath());
        QCOMPARE(readWholeFile(m_data), before + QByteArray(4, '\0'));
    }

    void attachmentFolderFromHtml()
    {
        // The folder of the linked file comes back with %20 decoded; a single-quoted href, or one
        // with no closing quote, gives an empty string.
        QCOMPARE(attachmentFolderOf("x href=\"file:///tmp/msohtml/clip%20one/image001.png\" y"),
                 QStringLiteral("/tmp/msohtml/clip one"));
        QCOMPARE(attachmentFolderOf("href='file:///tmp/a/b'"), QString());
        QCOMPARE(attachmentFolderOf("href=\"file:///tmp/a"), QString());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included below.
QTEST_GUILESS_MAIN(TestSnapshotCapture)
#include "tst_snapshotcapture.moc"
