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
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Hello") << QStringLiteral("Hello");
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Café");
        QTest::newRow("windows-1252 from an old data folder")
            << QByteArray("Caf\xe9 \x80 \x93q\x94") << QStringLiteral("Café € “q”");
        QTest::newRow("cut inside the last character") << QByteArray("ab\xe2\x82") << QStringLiteral("ab");
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(StoreText::decode(bytes), text);
    }

    void fixedField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << QStringLiteral("txt") << 5 << QByteArray("txt  ");
        QTest::newRow("cut") << QStringLiteral("abcdef") << 3 << QByteArray("abc");
        QTest::newRow("two-byte character would straddle the end")
            << QStringLiteral("abcé") << 4 << QByteArray("abc ");
        QTest::newRow("two-byte character fits") << QStringLiteral("abé") << 4 << QByteArray("ab\xc3\xa9");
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
        QCOMPARE(StoreText::trimTrailingSpaces(QStringLiteral(" a b\t  ")), QStringLiteral(" a b\t"));
        QCOMPARE(StoreText::trimTrailingSpaces(QStringLiteral("   ")), QString());
    }
};

QTEST_GUILESS_MAIN(TestStoreText)
#include "tst_storetext.moc"
