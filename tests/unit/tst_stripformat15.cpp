/*
 * Tests StripFormat15, which turns a DROPFILES record into a path list. Records with the "XP" and
 * "98" codes give CRLF-separated lists, and the empty code for this platform gives LF-separated
 * ones. Records that are too short, point past their end or never end their list give "x".
 * dropFiles builds records of wide or narrow paths, and one row checks that the record
 * ClipboardMapping's dropFilesRecord writes reads back to its own paths.
 */
#include "capture/StripFormat15.h"
#include "platform/ClipboardMapping.h"

#include <QTest>

using namespace rovan;

// A DROPFILES record as the older systems wrote it: 20-byte header, then the
// paths as 16-bit or 8-bit characters, each ending in zero, and a final zero.
static QByteArray dropFiles(const QStringList &paths, bool wide)
{
    // Byte 0 holds where the path list starts (20, right after the header). Byte 16 is set to 1
    // when the characters are 16 bits wide.
    QByteArray record(20, '\0');
    record[0] = 20;
    record[16] = wide ? 1 : 0;
    for (const QString &path : paths) {
        if (wide) {
            for (QChar c : path) {
                // Each UTF-16 unit is stored low byte first; two zero bytes then end the path.
                record.append(char(c.unicode() & 0xFF));
                record.append(char(c.unicode() >> 8));
            }
            record.append(2, '\0');
        } else {
            // Narrow paths are stored as their UTF-8 bytes.
            record.append(path.toUtf8());
            record.append('\0');
        }
    }
    // This extra terminator after the last path ends the list. With no paths the record is the
    // header plus this terminator alone.
    record.append(wide ? 2 : 1, '\0');
    return record;
}

class TestStripFormat15 : public QObject
{
    Q_OBJECT
private slots:
    void pathLists_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("osCode");
        QTest::addColumn<QByteArray>("list");
        const QStringList three{"C:\\Docs\\a.txt", "C:\\b.doc", "C:\\Pictures"};
        QTest::newRow("XP: three files of one drive")
            << dropFiles(three, true) << "XP" << QByteArray("C:\\Docs\\a.txt\r\nC:\\b.doc\r\nC:\\Pictures");
        // Explicit length 17 keeps the embedded zeros. Offset 4 skips "xyz", and reading stops at
        // the double zero, so the bytes after it never reach the list.
        QTest::newRow("98: offset in the first byte")
            << QByteArray("\x04xyzC:\\a\0C:\\b\0\0junk", 17) << "98" << QByteArray("C:\\a\r\nC:\\b");
        QTest::newRow("this platform: wide paths") << dropFiles({"/home/u/a b.txt", "/tmp/ü"}, true) << ""
                                                   << QByteArray("/home/u/a b.txt\n/tmp/ü");
        QTest::newRow("this platform: narrow paths")
            << dropFiles({"/srv/x", "/srv/y"}, false) << "" << QByteArray("/srv/x\n/srv/y");
        // No paths is a valid record and gives an empty list, not the "x" of the malformed rows
        // below.
        QTest::newRow("this platform: no paths") << dropFiles({}, true) << "" << QByteArray("");
        // 3 bytes, shorter than the 20-byte header.
        QTest::newRow("this platform: short record") << QByteArray("\x14\0\0", 3) << "" << QByteArray("x");
        // The offset 255 lies beyond a 20-byte record.
        QTest::newRow("this platform: offset past the end")
            << QByteArray("\xff\0\0\0", 4) + QByteArray(16, '\0') << "" << QByteArray("x");
        // left(24) keeps the header and the two 2-byte characters of "/a" but no terminator, so
        // the list has no end.
        QTest::newRow("this platform: list never ends")
            << dropFiles({"/a"}, true).left(24) << "" << QByteArray("x");
        QTest::newRow("the record the capture side writes")
            << dropFilesRecord({"/tmp/one", "/tmp/two"}) << "" << QByteArray("/tmp/one\n/tmp/two");
    }
    void pathLists()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, osCode);
        QFETCH(QByteArray, list);
        QCOMPARE(StripFormat15(data, osCode), list);
    }
};

QTEST_GUILESS_MAIN(TestStripFormat15)
#include "tst_stripformat15.moc"
