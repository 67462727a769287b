/*
 * Tests how the X11 selection targets an owner offers are turned into stored clipboard formats.
 * planTargets picks, in the owner's order, which targets to fetch and what role each plays.
 * buildFormats then turns the fetched bytes into ClipboardFormat entries with numbers, names and
 * data, registering names in a FormatRegistry. captureSnapshot writes those formats to a clip's
 * data and description files. Further cases cover the bitmap reader's size bound, the byte offsets
 * in the HTML envelope and reading a source address.
 */
#include "platform/ClipboardMapping.h"
#include "platform/DibImage.h"
#include "platform/HtmlEnvelope.h"

#include "capture/SnapshotCapture.h"
#include "platform/QtImageLibrary.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace rovan;

// Encodes the image as PNG bytes in memory, as a picture would arrive from an owner.
static QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reduces a plan to its target names, in plan order, so whole plans can be compared at once.
static QList<QByteArray> plannedTargets(const QList<PlannedTarget> &plan)
{
    QList<QByteArray> targets;
    for (const PlannedTarget &planned : plan)
        targets.append(planned.target);
    return targets;
}

class TestClipboardMapping : public QObject
{
    Q_OBJECT
private slots:
    void planKeepsOwnerOrderAndOneTextAndPicture()
    {
        const QList<QByteArray> targets{"TIMESTAMP",
                                        "TARGETS",
                                        "text/html",
                                        "text/x-moz-url-priv",
                                        "STRING",
                                        "UTF8_STRING",
                                        "COMPOUND_TEXT",
                                        "TEXT",
                                        "text/plain",
                                        "text/plain;charset=utf-8",
                                        "image/jpeg",
                                        "image/png",
                                        "application/x-custom",
                                        "SAVE_TARGETS",
                                        "MULTIPLE"};
        // Only UTF8_STRING is kept of the text targets, and only image/png of the pictures, though
        // image/jpeg comes before it. TIMESTAMP, TARGETS, SAVE_TARGETS and MULTIPLE go, and the
        // kept targets stay in the owner's order.
        const QList<PlannedTarget> plan = planTargets(targets);
        QCOMPARE(plannedTargets(plan), (QList<QByteArray>{"text/html", "text/x-moz-url-priv", "UTF8_STRING",
                                                          "image/png", "application/x-custom"}));
        QCOMPARE(plan[0].role, TargetRole::Html);
        QCOMPARE(plan[2].role, TargetRole::Text);
        QCOMPARE(plan[3].role, TargetRole::Picture);
        QCOMPARE(plan[4].role, TargetRole::Named);
    }

    void plainStringWhenNoUtf8()
    {
        // Without UTF8_STRING the plan falls back to STRING, not TEXT.
        const QList<PlannedTarget> plan = planTargets({"TARGETS", "TEXT", "STRING"});
        QCOMPARE(plannedTargets(plan), QList<QByteArray>{"STRING"});
        FormatRegistry registry;
        // The Latin-1 byte 0xE9 comes out as the two UTF-8 bytes C3 A9 under format number 1, with
        // a closing NUL, so 4 input bytes become 6.
        const auto formats = buildFormats(plan, {{"STRING", QByteArray("caf\xe9")}}, {}, registry);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0], (ClipboardFormat{1, QString(), QByteArray("caf\xc3\xa9\0", 6)}));
    }

    void textFileListHtmlAndNamed()
    {
        FormatRegistry registry;
        // The last planned target has no entry in the data below and so yields no format.
        const QList<PlannedTarget> plan{{TargetRole::Text, "UTF8_STRING"},
                                        {TargetRole::FileList, "text/uri-list"},
                                        {TargetRole::Html, "text/html"},
                                        {TargetRole::Named, "application/x-custom"},
                                        {TargetRole::Named, "never-arrived"}};
        // The list holds a comment line, a file address with an escaped space, a web address and a
        // second file address; only the two file addresses become paths.
        const QHash<QByteArray, QByteArray> data{
            {"UTF8_STRING", "héllo"},
            {"text/uri-list",
             "# comment\r\nfile:///tmp/a%20b.txt\r\nhttp://example.com/\r\nfile:///etc/hosts\r\n"},
            {"text/html", "<b>x</b>"},
            {"application/x-custom", QByteArray("\0\1\2", 3)}};
        // The third argument is the page address, written into the HTML envelope as its SourceURL
        // line.
        const auto formats = buildFormats(plan, data, "https://example.com/page", registry);
        // The owner's text of a list of local files is left out: the paths are its text.
        QCOMPARE(formats.size(), 4);
        // Format 15 holds the decoded paths as a dropFilesRecord, and the next record, named
        // "FileName", holds only the first path with a closing NUL.
        QCOMPARE(formats[0].number, 15);
        QCOMPARE(formats[0].data, dropFilesRecord({"/tmp/a b.txt", "/etc/hosts"}));
        QCOMPARE(formats[1].name, QStringLiteral("FileName"));
        QCOMPARE(formats[1].data, QByteArray("/tmp/a b.txt") + '\0');
        QCOMPARE(formats[2].name, QStringLiteral("HTML Format"));
        QVERIFY(formats[2].data.contains("SourceURL:https://example.com/page\r\n"));
        QCOMPARE(unwrapHtml(formats[2].data), QByteArray("<html><body>\r\n<!--StartFragment--><b>x</b>"
                                                         "<!--EndFragment-->\r\n</body>\r\n</html>"));
        // The custom bytes, NULs included, pass through unchanged under the number registered for
        // the target's name. The comparison relies on the registry giving back the same number for
        // the same name, at or above 0xC000.
        QCOMPARE(formats[3], (ClipboardFormat{registry.registerFormat("application/x-custom"),
                                              "application/x-custom", QByteArray("\0\1\2", 3)}));
        QVERIFY(formats[3].number >= 0xC000);
    }

    void ownerBoundTargetsAreLeftOut()
    {
        const QList<QByteArray> targets{"TARGETS",
                                        "UTF8_STRING",
                                        "PIXMAP",
                                        "BITMAP",
                                        "DRAWABLE",
                                        "COLORMAP",
                                        "WINDOW",
                                        "CLIENT_WINDOW",
                                        "HOSTNAME",
                                        "NAME",
                                        "OWNER_OS",
                                        "USER",
                                        "PROCESS",
                                        "TASK",
                                        "GTK_TEXT_BUFFER_CONTENTS",
                                        "chromium/x-internal-source-rfh-token",
                                        "application/x-keep"};
        // Targets tied to the owner's windows, drawables, host, user or process, and to a
        // program's internal state, are dropped; only the text and the unknown application type
        // survive.
        QCOMPARE(plannedTargets(planTargets(targets)),
                 (QList<QByteArray>{"UTF8_STRING", "application/x-keep"}));
    }

    // Each file manager offers its list of files in its own order and names,
    // often with the list as text as well: the clip keeps one list, the
    // "FileName" record and one text, the paths, and is named by the first.
    void fileManagerLists_data()
    {
        QTest::addColumn<QList<QByteArray>>("targets");
        const QList<QByteArray> gtk{"TIMESTAMP",
                                    "TARGETS",
                                    "MULTIPLE",
                                    "SAVE_TARGETS",
                                    "x-special/gnome-copied-files",
                                    "text/uri-list",
                                    "UTF8_STRING",
                                    "COMPOUND_TEXT",
                                    "TEXT",
                                    "STRING",
                                    "text/plain;charset=utf-8",
                                    "text/plain"};
        // The rows differ in which list type comes first and in whether text/uri-list is offered
        // at all, yet each must give the same three records.
        const QList<QByteArray> gnomeOnly{"TARGETS", "x-special/gnome-copied-files", "UTF8_STRING",
                                          "text/plain"};
        const QList<QByteArray> qt{"TARGETS",      "MULTIPLE",      "TIMESTAMP",
                                   "SAVE_TARGETS", "text/uri-list", "application/x-kde4-urilist",
                                   "text/plain",   "UTF8_STRING",   "x-special/gnome-copied-files"};
        const QList<QByteArray> kdeOnly{"TARGETS", "application/x-kde4-urilist", "UTF8_STRING"};
        QTest::newRow("GTK file manager") << gtk;
        QTest::newRow("GTK list only") << gnomeOnly;
        QTest::newRow("Qt file manager") << qt;
        QTest::newRow("KDE list only") << kdeOnly;
    }
    void fileManagerLists()
    {
        QFETCH(QList<QByteArray>, targets);
        // Each target gets data in the shape its owner sends. The GNOME list starts with a "copy"
        // line and uses bare newlines, the URI lists use CRLF, and every other target gets the
        // addresses as newline-separated text.
        const QByteArray uris = "file:///home/u/My%20File.txt\r\nfile:///home/u/b.png\r\n";
        QHash<QByteArray, QByteArray> data;
        for (const QByteArray &target : targets) {
            if (target == "x-special/gnome-copied-files")
                data.insert(target, "copy\nfile:///home/u/My%20File.txt\nfile:///home/u/b.png");
            else if (target == "text/uri-list" || target == "application/x-kde4-urilist")
                data.insert(target, uris);
            else
                data.insert(target, "file:///home/u/My%20File.txt\nfile:///home/u/b.png");
        }
        FormatRegistry registry;
        // The formats go through captureSnapshot, so the check covers the records as written to
        // disk and the clip's name in its description file.
        const ClipboardContent content{{1, 1}, buildFormats(planTargets(targets), data, {}, registry)};
        QTemporaryDir dir;
        QtImageLibrary images;
        const SnapshotResult result = captureSnapshot(content, dir.filePath("c.img"), dir.filePath("c.tmb"),
                                                      QString(), images, QSize(300, 300));
        QVERIFY(result.written);
        const QList<FormatRecord> records = readAllRecords(dir.filePath("c.img"));
        QList<qint32> numbers;
        for (const FormatRecord &record : records)
            numbers.append(record.name.isEmpty() ? record.format : 0);
        QCOMPARE(numbers, (QList<qint32>{15, 0, 1}));
        QCOMPARE(records[1].name, QStringLiteral("FileName"));
        QCOMPARE(records[2].data, QByteArray("/home/u/My File.txt\n/home/u/b.png") + '\0');
        QCOMPARE(readDescriptionTail(dir.filePath("c.tmb"))->name, QStringLiteral("/home/u/My File.txt"));
    }

    // A browser's list of web addresses is no list of files: it stays a
    // named record, and the owner's text stays.
    void uriListWithoutLocalFilesStaysNamed()
    {
        FormatRegistry registry;
        // With no local file in it, text/uri-list is stored as a named record under its own name,
        // and the owner's text is kept with a closing NUL, so both formats remain.
        const auto formats = buildFormats(
            {{TargetRole::FileList, "text/uri-list"}, {TargetRole::Text, "UTF8_STRING"}},
            {{"text/uri-list", "https://example.com/\r\n"}, {"UTF8_STRING", "https://example.com/"}}, {},
            registry);
        QCOMPARE(formats.size(), 2);
        QCOMPARE(formats[0].name, QStringLiteral("text/uri-list"));
        QCOMPARE(formats[1].data, QByteArray("https://example.com/") + '\0');
    }

    // A picture is kept as the file it came as, byte for byte, under its
    // own type; one that does not read as a picture is left out.
    void pictureIsKeptAsItCameAndBrokenPictureIsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("image/png") << QByteArray("PNG");
        QTest::newRow("jpeg") << QByteArray("image/jpeg") << QByteArray("JPEG");
        QTest::newRow("bmp, upper-case type") << QByteArray("image/BMP") << QByteArray("BMP");
    }
    void pictureIsKeptAsItCameAndBrokenPictureIsLeftOut()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, format);
        // A tiny solid picture, saved in the row's format, stands in as the owner's file bytes.
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, format.constData()));
        FormatRegistry registry;
        const QList<PlannedTarget> plan{{TargetRole::Picture, target}};
        const auto formats = buildFormats(plan, {{target, file}}, {}, registry);
        QCOMPARE(formats.size(), 1);
        // The name is the target lower-cased, so "image/BMP" is stored as "image/bmp", and the
        // number is the one the registry gives that name.
        QCOMPARE(formats[0].name, QString::fromLatin1(target.toLower()));
        QCOMPARE(formats[0].number, registry.registerFormat(formats[0].name));
        QCOMPARE(formats[0].data, file);

        // Bytes that do not decode as a picture give no format at all.
        QVERIFY(buildFormats(plan, {{target, "not a picture"}}, {}, registry).isEmpty());
    }

    // A picture small on the wire is kept whole however large its bitmap
    // would be; a file beyond the clip's bound is told as too large, not
    // left out unsaid.
    void pictureTooLargeForAClipIsToldSo_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qsizetype>("padding");
        QTest::addColumn<bool>("tooLarge");
        // A 6000 × 6000 one-bit picture compresses to a small PNG, so it is kept although its
        // bitmap would be large. The second row pads a 16 × 16 PNG past the 64 MB bound named in
        // the row, which sets toldTooLarge and yields no format.
        QTest::newRow("6000 x 6000, small file") << 6000 << qsizetype(0) << false;
        QTest::newRow("file past 64 MB") << 16 << qsizetype(64 * 1024 * 1024) << true;
    }
    void pictureTooLargeForAClipIsToldSo()
    {
        QFETCH(int, side);
        QFETCH(qsizetype, padding);
        QFETCH(bool, tooLarge);
        QImage image(side, side, QImage::Format_Mono);
        image.fill(1);
        // Bytes after the picture's end do not disturb its header.
        const QByteArray encoded = png(image) + QByteArray(padding, '\0');
        FormatRegistry registry;
        bool toldTooLarge = false;
        // The optional last argument is set when a picture is dropped for size, telling that case
        // apart from a picture that simply did not read.
        const auto formats = buildFormats({{TargetRole::Picture, "image/png"}}, {{"image/png", encoded}}, {},
                                          registry, &toldTooLarge);
        QCOMPARE(toldTooLarge, tooLarge);
        QCOMPARE(formats.size(), tooLarge ? 0 : 1);
        if (!tooLarge)
            QCOMPARE(formats.first().data, encoded);
    }

    // A foreign clip's bitmap with absurd sizes: no picture, no crash.
    void hugeBitmapIsNoPicture()
    {
        const qint32 width = 65535;
        const qint32 height = 1600; // 105 million pixels, 13 MB of 1-bit rows
        // One-bit rows are padded to whole 32-bit words: 65535 pixels round to 2048 words, or 8192
        // bytes a row, so 1600 rows make 13,107,200 bytes.
        const qsizetype stride = ((qsizetype(width) + 31) / 32) * 4;
        // The 8 bytes after the header leave room for the two-entry colour table declared below.
        QByteArray dib(kBitmapInfoHeaderSize + 8 + stride * height, '\0');
        // Header fields are written in place: header size, width, height, one plane, one bit per
        // pixel, and at offset 32 a count of two colours used.
        qToLittleEndian<qint32>(kBitmapInfoHeaderSize, dib.data());
        qToLittleEndian<qint32>(width, dib.data() + 4);
        qToLittleEndian<qint32>(height, dib.data() + 8);
        qToLittleEndian<qint16>(1, dib.data() + 12);
        qToLittleEndian<qint16>(1, dib.data() + 14);
        qToLittleEndian<qint32>(2, dib.data() + 32);
        // 65535 × 1600 is 104,856,000 pixels, over the reader's bound, so both the converting read
        // and the viewing read refuse it.
        QVERIFY(dibToImage(dib).isNull());
        bool upsideDown = false;
        QVERIFY(dibView(dib, &upsideDown).isNull());
        // Just inside the bound it still reads.
        qToLittleEndian<qint32>(1500, dib.data() + 8);
        // At 1500 rows (98,302,500 pixels) it reads, so the bound lies between these two counts.
        // The buffer still holds 1600 rows, which shows the earlier refusal was not for lack of
        // data.
        QCOMPARE(dibToImage(dib).size(), QSize(width, 1500));
    }

    void envelopeOffsetsPointAtTheirPlaces()
    {
        const QByteArray envelope = wrapHtml("<i>é</i>");
        // Reads the ten characters after a field's label as a decimal byte offset into the
        // envelope.
        auto offset = [&](const char *field) {
            const qsizetype at = envelope.indexOf(field) + qstrlen(field);
            return envelope.mid(at, 10).toInt();
        };
        // The offsets count bytes: é takes two bytes in UTF-8, yet the fragment slice still ends
        // exactly at "</i>", and EndHTML equals the whole envelope's length.
        QCOMPARE(envelope.mid(offset("StartHTML:"), 6), QByteArray("<html>"));
        QVERIFY(envelope.left(offset("EndHTML:")).endsWith("</html>"));
        QCOMPARE(envelope.mid(offset("StartFragment:"), offset("EndFragment:") - offset("StartFragment:")),
                 QByteArray("<i>é</i>"));
        QCOMPARE(offset("EndHTML:"), envelope.size());
    }

    void sourceUrlInBothEncodings()
    {
        // Only the first line, the address, is taken, and the title after the newline is dropped.
        QCOMPARE(sourceUrlFrom("https://a.example/x\nTitle"), QByteArray("https://a.example/x"));
        const QString url = QStringLiteral("https://b.example/");
        // The same address given as raw UTF-16 code units is recognised too and returned as plain
        // bytes.
        const QByteArray utf16(reinterpret_cast<const char *>(url.utf16()), url.size() * 2);
        QCOMPARE(sourceUrlFrom(utf16), QByteArray("https://b.example/"));
    }
};

QTEST_GUILESS_MAIN(TestClipboardMapping)
#include "tst_clipboardmapping.moc"
