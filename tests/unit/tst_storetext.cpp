/*
 * Table-driven tests of StoreText's decoding, fixed-width encoding and trimming. Each `_data` slot
 * lists rows of input and expected output, and its paired slot fetches one row and compares.
 * decode reads a whole stored text that may be UTF-8 or windows-1252, while decodeCut reads bytes
 * that may end mid-character.
 */
#include "store/StoreText.h"

#include <QTest>

using namespace rovan;

class TestStoreText : public QObject
{
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("cut");
        QTest::newRow("ascii") << QByteArray("Hello") << QStringLiteral("Hello") << QStringLiteral("Hello");
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Café") << QStringLiteral("Café");
        QTest::newRow("windows-1252 from an old data folder")
            << QByteArray("Caf\xe9 \x80 \x93q\x94") << QStringLiteral("Café € “q”") << QStringLiteral("Café € “q”");
        // A whole text ending in a byte that starts a UTF-8 character is not
        // UTF-8; a read cut there may have cut a character in two.
        QTest::newRow("windows-1252 ending in a lead byte")
            << QByteArray("caf\xe9") << QStringLiteral("café") << QStringLiteral("caf");
        // As a whole text the two trailing bytes are not valid UTF-8, so decode falls back to one
        // character per byte. decodeCut treats them as a cut character and drops them, leaving
        // "ab".
        QTest::newRow("utf-8 cut inside the last character")
            << QByteArray("ab\xe2\x82") << QStringLiteral("abâ‚") << QStringLiteral("ab");
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, whole);
        QFETCH(QString, cut);
        QCOMPARE(StoreText::decode(bytes), whole);
        QCOMPARE(StoreText::decodeCut(bytes), cut);
    }

    void fixedField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << QStringLiteral("txt") << 5 << QByteArray("txt  ");
        QTest::newRow("cut") << QStringLiteral("abcdef") << 3 << QByteArray("abc");
        // Width 4: "abc" takes 3 bytes and the character needs 2 more, so it would end at byte 5.
        // It is left out and one space pads the field to 4.
        QTest::newRow("two-byte character would straddle the end")
            << QStringLiteral("abcé") << 4 << QByteArray("abc ");
        QTest::newRow("two-byte character fits") << QStringLiteral("abé") << 4 << QByteArray("ab\xc3\xa9");
        // The emoji is one surrogate pair and 4 UTF-8 bytes. After "a" only 3 bytes remain, so the
        // pair is dropped as a whole, never half of it, and three spaces fill the field.
        QTest::newRow("surrogate pair kept whole")
            << QStringLiteral("a\U0001F600") << 4 << QByteArray("a   ");
    }
    void fixedField()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, bytes);
        QCOMPARE(StoreText::fixedField(text, width), bytes);
    }

    void trimTrailingSpacesKeepsOtherBlanks()
    {
        // Only spaces at the end go: the leading space, the inner space and the tab before the
        // trailing spaces stay.
        QCOMPARE(StoreText::trimTrailingSpaces(QStringLiteral(" a b\t  ")), QStringLiteral(" a b\t"));
        // A text of spaces alone trims to an empty string.
        QCOMPARE(StoreText::trimTrailingSpaces(QStringLiteral("   ")), QString());
    }
};

QTEST_GUILESS_MAIN(TestStoreText)
#include "tst_storetext.moc"
