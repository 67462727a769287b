/*
 * Tests the on-disk layout of clip data files and the readers over them. A SnapshotWriter collects
 * records and, by default, puts the file under its name only when finish is called with the record
 * count. appendTail then adds an attachment list, and optionally an extra picture record, after
 * the records. ClipDataReader walks headers and data in order, while readAllRecords,
 * readAttachmentList and readTextForEditing read whole files. Several cases feed hand-built or
 * damaged bytes to check that counts and lengths are bounded by the file's real size.
 */
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Little-endian Long bytes, for writing expected layouts.
static QByteArray L(qint32 value)
{
    QByteArray bytes;
    appendLong(bytes, value);
    return bytes;
}

class TestClipDataFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Files go into m_dir, one temporary folder kept for the whole test object, and each case uses
    // its own file name in it.
    QString path(const char *name) { return m_dir.filePath(QLatin1String(name)); }

private slots:
    // A staged snapshot is written straight under its staging name, whatever
    // a clip cut short left there before, with nothing beside it.
    void stagedSnapshotReplacesWhatWasStaged()
    {
        QTemporaryDir dir;
        const QString staged = dir.filePath("Capture.img");
        QVERIFY(replaceFileContent(staged, QByteArray(5000, 'x')));
        // In staged mode the writer writes under the final name itself, cutting away the 5000
        // bytes left there and making no second file. The size check shows that no old bytes
        // remain past the new record.
        SnapshotWriter writer(staged, SnapshotWrite::Staged);
        QVERIFY(writer.appendRecord(1, {}, QByteArray("new\0", 4)));
        QVERIFY(writer.finish(1));
        const QList<FormatRecord> records = readAllRecords(staged);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().data, QByteArray("new\0", 4));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Capture.img"});
        QVERIFY(QFileInfo(staged).size() < 100);
    }

    void snapshotLayoutIsByteExact()
    {
        const QString file = path("Clip0.img");
        SnapshotWriter writer(file);
        QVERIFY(writer.appendRecord(kFormatText, QString(), QByteArray("Hi\0", 3)));
        QVERIFY(writer.appendRecord(0xC001, "HTML Format", "<b>"));
        QVERIFY(!QFile::exists(file)); // nothing under the name until finished
        QVERIFY(writer.finish(2));
        // The layout is a -1 marker and the record count given to finish, then for each record its
        // format, name length, name bytes, data length and data, all longs little-endian. A record
        // without a name has length 0 and no name bytes.
        const QByteArray expected = L(-1) + L(2) + L(1) + L(0) + L(3) + QByteArray("Hi\0", 3) + L(0xC001) +
                                    L(11) + "HTML Format" + L(3) + "<b>";
        QCOMPARE(readWholeFile(file), expected);
    }

    void emptySnapshotIsEightBytes()
    {
        const QString file = path("empty.img");
        SnapshotWriter writer(file);
        QVERIFY(writer.finish(0));
        // An empty snapshot is just the marker and a count of 0, and it still opens as a snapshot,
        // not as plain text.
        QCOMPARE(readWholeFile(file), L(-1) + L(0));
        ClipDataReader reader(file);
        QVERIFY(reader.isOpen());
        QCOMPARE(reader.recordCount(), 0);
        QVERIFY(!reader.isPlainText());
    }

    void unfinishedSnapshotLeavesOldFile()
    {
        const QString file = path("keep.img");
        QVERIFY(replaceFileContent(file, "old"));
        {
            // The writer goes out of scope without finish, so the new record is dropped and the
            // old content stays.
            SnapshotWriter writer(file);
            writer.appendRecord(1, QString(), "new");
        }
        QCOMPARE(readWholeFile(file), QByteArray("old"));
    }

    void tailWithoutAttachmentsIsLongZero()
    {
        const QString file = path("html.img");
        SnapshotWriter writer(file);
        writer.appendRecord(0xC001, "HTML Format", "x");
        writer.finish(1);
        const QByteArray before = readWholeFile(file);
        QVERIFY(appendTail(file, {}));
        // With no attachments the tail is a single long 0, and no list is read back from it.
        QCOMPARE(readWholeFile(file), before + L(0));
        QVERIFY(readAttachmentList(file).isEmpty());
    }

    void attachmentListRoundTrips()
    {
        const QString file = path("word.img");
        SnapshotWriter writer(file);
        writer.appendRecord(0xC001, "HTML Format", "x");
        writer.finish(1);
        const qint64 sizeBefore = fileSize(file);
        const QList<Attachment> files = {{"/tmp/clip_files/image001.png", QByteArray("\x89PNG")},
                                         {"/tmp/clip_files/filelist.xml", QByteArray()}};
        QVERIFY(appendTail(file, files));

        const QByteArray content = readWholeFile(file);
        // The tail ends with the 16-byte signature. The long before the signature holds the file's
        // size before the tail plus one, and the long before that is the 0 closing the list.
        QVERIFY(content.endsWith("Word Format Clip"));
        QCOMPARE(longAt(content, content.size() - 20), qint32(sizeBefore + 1));
        QCOMPARE(longAt(content, content.size() - 24), 0); // end of the list
        const QList<Attachment> read = readAttachmentList(file);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].path, files[0].path);
        QCOMPARE(read[0].content, files[0].content);
        QCOMPARE(read[1].path, files[1].path);
        QCOMPARE(read[1].content, QByteArray());
        // The count written by finish is left as it was, so reading records stops before the tail.
        QCOMPARE(readAllRecords(file).size(), 1); // the count ignores the tail
    }

    void extraPictureRaisesTheCount()
    {
        const QString file = path("pic.img");
        SnapshotWriter writer(file);
        writer.appendRecord(0xC001, "HTML Format", "x");
        writer.finish(1);
        // The third argument adds one record of format kFormatDib and raises the stored count to
        // two, while the attachment list is still found.
        QVERIFY(appendTail(file, {{"/tmp/a/b.jpg", "J"}}, QByteArray("DIB")));
        const QList<FormatRecord> records = readAllRecords(file);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].format, kFormatDib);
        QCOMPARE(records[1].data, QByteArray("DIB"));
        QCOMPARE(readAttachmentList(file).size(), 1);
    }

    void attachmentListMissingOrGarbage_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row must give an empty list rather than a read past the end: no signature, a zero
        // or too-far position, a path length reaching past the file, and a file shorter than the
        // signature itself.
        QTest::newRow("no signature") << L(-1) + L(0) + L(0);
        QTest::newRow("position 0") << L(-1) + L(0) + L(0) + L(0) + "Word Format Clip";
        QTest::newRow("position past the end") << L(-1) + L(0) + L(999) + "Word Format Clip";
        QTest::newRow("path length past the end")
            << L(-1) + L(0) + L(5000) + "ab" + L(9) + "Word Format Clip";
        QTest::newRow("too short") << QByteArray("Format Clip");
    }
    void attachmentListMissingOrGarbage()
    {
        QFETCH(QByteArray, content);
        const QString file = path("garbage.img");
        QVERIFY(replaceFileContent(file, content));
        QVERIFY(readAttachmentList(file).isEmpty());
    }

    void plainTextLayout()
    {
        const QString file = path("plain.img");
        QVERIFY(writePlainText(file, "Edited"));
        // Plain text puts a second -1 where a snapshot has its count, followed by the text's
        // length and bytes, with no closing NUL.
        QCOMPARE(readWholeFile(file), L(-1) + L(-1) + L(6) + "Edited");
        ClipDataReader reader(file);
        QVERIFY(reader.isPlainText());
        QCOMPARE(reader.plainText(), QByteArray("Edited"));
    }

    void readerSkipsAndReads()
    {
        const QString file = path("walk.img");
        SnapshotWriter writer(file);
        writer.appendRecord(1, QString(), "text");
        writer.appendRecord(0xC010, "Rich Text Format", "{\\rtf}");
        writer.appendRecord(8, QString(), "dib");
        writer.finish(3);
        ClipDataReader reader(file);
        // Each header here is followed by skipData or readData of that header before the next
        // header is read, which steps the reader over the record's data.
        QCOMPARE(reader.recordCount(), 3);
        reader.skipData(reader.nextHeader());
        const auto rtf = reader.nextHeader();
        QCOMPARE(rtf.name, QStringLiteral("Rich Text Format"));
        reader.skipData(rtf);
        const auto dib = reader.nextHeader();
        QCOMPARE(dib.format, 8);
        QCOMPARE(reader.readData(dib), QByteArray("dib"));
    }

    void truncatedFileReadsAsZeros()
    {
        const QString file = path("cut.img");
        // The count says 3 and the first record claims 100 bytes, but only 10 follow.
        QVERIFY(replaceFileContent(file, L(-1) + L(3) + L(1) + L(0) + L(100) + "only ten b"));
        ClipDataReader reader(file);
        const auto first = reader.nextHeader();
        QCOMPARE(first.size, 100);
        QCOMPARE(reader.readData(first), QByteArray("only ten b")); // what is there, no more
        // Past the end of the file the second header reads as zeros, giving format 0 and size 0
        // rather than a failure.
        const auto second = reader.nextHeader();
        QCOMPARE(second.format, 0);
        QCOMPARE(second.size, 0);
        QCOMPARE(reader.readData(second), QByteArray());
    }

    void hugeLengthsDoNotAllocate()
    {
        const QString file = path("huge.img");
        // Both the name length and the data length claim 0x7fffffff bytes with only one byte
        // behind them, and the reads return empty instead of reserving that much.
        QVERIFY(replaceFileContent(file, L(-1) + L(1) + L(1) + L(0x7fffffff) + "n" + L(0x7fffffff)));
        ClipDataReader reader(file);
        const auto header = reader.nextHeader();
        QCOMPARE(reader.readData(header), QByteArray());
        QCOMPARE(readTextForEditing(file), QByteArray());
    }

    void recordCountBoundedByFileSize_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        // Each record is 10 bytes: format 1, name length 0, data length 2 and two data bytes.
        const QByteArray record = L(1) + L(0) + L(2) + "ab";
        QTest::newRow("huge count, no records") << QByteArray::fromHex("ffffffffffffff7f") << 0;
        QTest::newRow("huge count, one record") << L(-1) + L(0x7fffffff) + record << 1;
        // A count of 1000 is cut to the two records the file holds, a negative count reads as 0,
        // and recordCount and readAllRecords agree in every row.
        QTest::newRow("count beyond two records") << L(-1) + L(1000) + record + record << 2;
        QTest::newRow("exact count") << L(-1) + L(2) + record + record << 2;
        QTest::newRow("negative count") << L(-1) + L(-5) + record << 0;
    }
    void recordCountBoundedByFileSize()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        const QString file = path("count.img");
        QVERIFY(replaceFileContent(file, content));
        ClipDataReader reader(file);
        QCOMPARE(reader.recordCount(), count);
        QCOMPARE(readAllRecords(file).size(), count);
    }

    void missingFile()
    {
        ClipDataReader reader(path("nothing.img"));
        QVERIFY(!reader.isOpen());
        // A missing file gives a closed reader and empty text, not an error.
        QCOMPARE(readTextForEditing(path("nothing.img")), QByteArray());
    }

    void textForEditing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("text");
        // A format-13 record comes before the format-1 record, and the text is taken from format
        // 1, closing NUL kept.
        QTest::newRow("snapshot") << L(-1) + L(2) + L(13) + L(0) + L(2) + "uu" + L(1) + L(0) + L(3) +
                                         QByteArray("ab\0", 3)
                                  << QByteArray("ab\0", 3);
        QTest::newRow("plain text") << L(-1) + L(-1) + L(2) + "pt" << QByteArray("pt");
        // A file not starting with -1 is read as an earlier layout: the first long is the count,
        // and records carry format, length and data with no name field.
        QTest::newRow("earlier layout")
            << L(2) + L(8) + L(3) + "dib" + L(1) + L(4) + "old!" << QByteArray("old!");
        // With only a format-8 record there is no text, and the result is empty.
        QTest::newRow("no text record") << L(-1) + L(1) + L(8) + L(0) + L(1) + "d" << QByteArray();
    }
    void textForEditing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, text);
        const QString file = path("edit.img");
        QVERIFY(replaceFileContent(file, content));
        QCOMPARE(readTextForEditing(file), text);
    }
};

QTEST_GUILESS_MAIN(TestClipDataFile)
#include "tst_clipdatafile.moc"
