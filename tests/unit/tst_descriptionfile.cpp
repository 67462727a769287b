/*
 * Checks how description files are written and read back. A description file is a text or picture
 * head followed by a tail that holds a space-padded name and a four-byte colour. The data-driven
 * pairs feed rows into QFETCH checks of name derivation, preview cleaning and tail reading by file
 * size. The other slots write files through the store functions into one temporary folder and
 * compare the bytes or the tail read back. Each slot uses its own file name, so the slots do not
 * depend on the order they run in.
 */
#include "store/BinaryIo.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Pads with trailing spaces to the stored name width. leftJustified does not truncate unless asked
// to, so a longer text comes back whole.
static QString padded(const QString &text, int width = kDefaultNameSize)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

class TestDescriptionFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every file lands in the one temporary folder, which QTemporaryDir removes when the test
    // object is destroyed.
    QString path(const char *name) { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void defaultName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // The expected name is the first line that is not blank, with its leading blanks dropped
        // and then padded.
        QTest::newRow("first line after leading blanks")
            << QStringLiteral("  \r\n  Hello world\r\nsecond line") << padded("Hello world");
        // Empty text and text that is all blanks both fall back to the placeholder name.
        QTest::newRow("empty") << QString() << padded("Program Specific Clip");
        QTest::newRow("only blanks and breaks")
            << QStringLiteral("  \r\n \t ") << padded("Program Specific Clip");
        // The expected name stops before the tab but keeps the double space.
        QTest::newRow("inner spaces stay") << QStringLiteral("a  b\tc") << padded("a  b");
        // Sixty characters come back as exactly fifty with no padding, so the derived name is cut
        // at fifty.
        QTest::newRow("cut to 50") << QString(60, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
    }
    void defaultName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(defaultClipName(text), name);
    }

    void previewText()
    {
        const QString text = QStringLiteral("a\tb\x01"
                                            "c\r\nd") +
                             QChar(0) + QStringLiteral("gone");
        // Expects the tab to widen to six spaces ("a", six spaces, "b"), the 0x01 to be dropped,
        // CR LF to stay, and everything from the NUL onwards to be cut off.
        QCOMPARE(capturePreviewText(text), QStringLiteral("a      bc\r\nd"));
        // Text longer than kPreviewCharacters is cut to exactly that many characters.
        QCOMPARE(capturePreviewText(QString(1200, QLatin1Char('z'))).size(), kPreviewCharacters);
    }

    void tailReading_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("named");
        // Files of 0, 30 and 50 bytes give no tail. Fifty-one bytes is the smallest size that
        // does, because the tail needs at least one byte of head before it.
        QTest::newRow("0 bytes") << 0 << false;
        QTest::newRow("30 bytes") << 30 << false;
        QTest::newRow("50 bytes") << 50 << false;
        QTest::newRow("51 bytes") << 51 << true;
    }
    void tailReading()
    {
        QFETCH(int, size);
        QFETCH(bool, named);
        const QString file = path("sized.tmb");
        QByteArray content(size, 'n');
        // Marks the last four bytes with a colour that differs from the 'n' filler. Files of four
        // bytes or less have no room for it.
        if (size > 4)
            putLong(content, size - 4, 0x000000FF);
        QVERIFY(replaceFileContent(file, content));
        const auto tail = readDescriptionTail(file);
        QCOMPARE(tail.has_value(), named);
        if (named) {
            // For 51 bytes, 47 'n' bytes come before the colour, yet the name is the 46 bytes just
            // before the colour: 46 name bytes and 4 colour bytes make the tail.
            QCOMPARE(tail->name, QString(46, QLatin1Char('n')));
            QCOMPARE(tail->colour, 0x000000FFu);
        }
        // The preview reports missing exactly when no tail was found.
        QCOMPARE(readDescriptionPreview(file).missing, !named);
    }

    void missingFileHasNoTail()
    {
        QVERIFY(!readDescriptionTail(path("absent.tmb")));
        QVERIFY(readDescriptionPreview(path("absent.tmb")).missing);
    }

    void textDescriptionLayout()
    {
        const QString file = path("Clip0.tmb");
        // Writes the text followed by the derived name, padded, as the tail.
        QVERIFY(writeTextDescription(file, QStringLiteral("  \r\n  Hello world\r\nsecond")));
        const QByteArray content = readWholeFile(file);
        QCOMPARE(content, QByteArray("  \r\n  Hello world\r\nsecond") + padded("Hello world").toLatin1());
        const auto tail = readDescriptionTail(file);
        // The name reads back without its padding.
        QCOMPARE(tail->name, QStringLiteral("Hello world"));
        // White comes from the tail's last four bytes being padding spaces, which are not a
        // highlight colour.
        QCOMPARE(tail->colour, kWhite);
    }

    void blankTextGetsPlaceholder()
    {
        const QString file = path("blank.tmb");
        // Blank text is replaced by a fixed "Unable to display this format." head, with the
        // placeholder name after it.
        QVERIFY(writeTextDescription(file, QStringLiteral(" \r\n ")));
        QCOMPARE(readWholeFile(file),
                 QByteArray("Unable to display this format.") + padded("Program Specific Clip").toLatin1());
    }

    void longFirstLineSpillsIntoColour()
    {
        // The first fifty characters become the tail, so "6789" (characters 47 to 50) sit where
        // the colour is read and do not match any highlight colour.
        const QString line = QStringLiteral("0123456789").repeated(6);
        const QString file = path("long.tmb");
        QVERIFY(writeTextDescription(file, line));
        const QByteArray content = readWholeFile(file);
        QCOMPARE(content.right(50), line.left(50).toLatin1());
        const auto tail = readDescriptionTail(file);
        QCOMPARE(tail->name, line.left(46));
        QCOMPARE(tail->colour, kWhite); // characters 47-50 name no colour
    }

    void editorColourIndexNine()
    {
        const QString file = path("red.tmb");
        QVERIFY(writeTextDescription(file, QStringLiteral("some text")));
        // Colour 9 is stored low byte first as FF 00 00 00. Only the tail changes and the text
        // head stays.
        QVERIFY(writeNameAndColour(file, QStringLiteral("Renamed"), kHighlightColours[9]));
        const QByteArray content = readWholeFile(file);
        QCOMPARE(content.right(4), QByteArray("\xFF\x00\x00\x00", 4));
        QVERIFY(content.startsWith("some text"));
        QCOMPARE(readDescriptionTail(file)->colour, 0x000000FFu);
        QCOMPARE(readDescriptionTail(file)->name, QStringLiteral("Renamed"));
    }

    void editorNamesShortFileWithPlaceholder()
    {
        const QString file = path("short.tmb");
        // Thirty bytes cannot hold a tail. Naming the file replaces its content with a seven-byte
        // "No Clip" head and a fifty-byte tail, 57 bytes in all, so none of the 30 'q' bytes
        // remain.
        QVERIFY(replaceFileContent(file, QByteArray(30, 'q')));
        QVERIFY(writeNameAndColour(file, QStringLiteral("Named"), kWhite));
        const QByteArray content = readWholeFile(file);
        QCOMPARE(content.size(), 57);
        QVERIFY(content.startsWith("No ClipNamed "));
    }

    // A 50-byte file shows no name; naming it must give one that reads back.
    void editorNamesFiftyByteFileWithPlaceholder()
    {
        const QString file = path("fifty.tmb");
        QVERIFY(replaceFileContent(file, QByteArray(50, 'q')));
        QVERIFY(writeNameAndColour(file, QStringLiteral("Named"), kHighlightColours[2]));
        QCOMPARE(readWholeFile(file).left(12), QByteArray("No ClipNamed"));
        QCOMPARE(readDescriptionTail(file)->name, QStringLiteral("Named"));
        QCOMPARE(readDescriptionTail(file)->colour, kHighlightColours[2]);
    }

    void pictureRenameKeepsThumbnail()
    {
        const QString file = path("pic.tmb");
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 fake jpeg \xFF\xD9");
        // Writes a picture head under the graphic clip name. Renaming must leave those bytes
        // untouched and add exactly one tail.
        QVERIFY(writeDescription(file, jpeg, QLatin1String(kGraphicClipName)));
        QVERIFY(writeNameAndColour(file, QStringLiteral("Logo"), kHighlightColours[3]));
        const QByteArray content = readWholeFile(file);
        QVERIFY(content.startsWith(jpeg));
        QCOMPARE(content.size(), jpeg.size() + kDescriptionTailSize);
        QCOMPARE(readDescriptionPreview(file).head, jpeg);
    }

    // A description grown far past anything this program writes (a sparse
    // gigabyte) is read only as far as a thumbnail goes, and renaming it
    // rewrites that much with the new tail.
    void hugeDescriptionIsReadBounded()
    {
        const QString file = path("huge.tmb");
        QFile grown(file);
        QVERIFY(grown.open(QIODevice::WriteOnly));
        QVERIFY(grown.write("preview text") == 12);
        // Extends the file to 2^30 bytes. The gap reads as zeros, with the tail written at the
        // very end.
        QVERIFY(grown.resize(qint64(1) << 30));
        QVERIFY(grown.seek(grown.size() - kDescriptionTailSize));
        QVERIFY(grown.write(nameAndColourTail(QStringLiteral("Old name"), 0x0000FF00)) == kDescriptionTailSize);
        grown.close();

        const QByteArray read = readDescription(file);
        // Reading stops at kDescriptionHeadReadLimit bytes of head, then adds the tail.
        QCOMPARE(read.size(), kDescriptionHeadReadLimit + kDescriptionTailSize);
        QVERIFY(read.startsWith("preview text"));
        QCOMPARE(readDescriptionPreview(file).head.size(), kDescriptionHeadReadLimit);

        QVERIFY(writeNameAndColour(file, QStringLiteral("New name"), 0x00FF0000));
        // The rename writes back only the bounded head and the new tail, so the file shrinks from
        // a gigabyte to limit plus tail.
        QCOMPARE(QFileInfo(file).size(), kDescriptionHeadReadLimit + kDescriptionTailSize);
        QCOMPARE(readDescriptionTail(file)->name, QStringLiteral("New name"));
        QVERIFY(readDescription(file).startsWith("preview text"));
    }

    void onlyTheFifteenColoursCount()
    {
        // Every listed highlight colour is accepted. Anything else, including 0x20202020 from
        // padding spaces, is not, which is why a text description reads as white.
        for (quint32 colour : kHighlightColours)
            QVERIFY(isHighlightColour(qint32(colour)));
        QVERIFY(!isHighlightColour(0x00123456));
        QVERIFY(!isHighlightColour(0x20202020)); // four spaces of a long name
    }
};

// Runs every private slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDescriptionFile)
#include "tst_descriptionfile.moc"
