#include "paste/BulkSettings.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

Q_DECLARE_METATYPE(BulkSettings)

class TestBulkSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() { return m_dir.filePath(QStringLiteral("Bulk.dat")); }

private slots:
    void emptyFileGetsDefaults()
    {
        QFile::remove(path());
        const BulkSettings loaded = loadBulkSettings(path());
        QCOMPARE(loaded, BulkSettings());
        QCOMPARE(readWholeFile(path()), QByteArray("\x02\x00\r\r\x0b\x00"
                                                   "ENTER ENTER\x00\x00",
                                                   19));
    }

    void savedKeysReadBack()
    {
        QFile::remove(path());
        BulkSettings settings;
        settings.keys = QStringLiteral("{TAB}");
        settings.display = QStringLiteral("TAB ");
        settings.strip = 1;
        QVERIFY(saveBulkSettings(path(), settings));
        QCOMPARE(loadBulkSettings(path()), settings);
    }

    // An older version rewrote the file from its first byte and left longer
    // old content behind: a save now replaces the whole file.
    void saveWritesTheWholeFile()
    {
        QVERIFY(replaceFileContent(path(), QByteArray(40, 'z')));
        BulkSettings settings;
        settings.keys = QStringLiteral("{TAB}");
        settings.display = QStringLiteral("TAB ");
        QVERIFY(saveBulkSettings(path(), settings));
        QCOMPARE(readWholeFile(path()), QByteArray("\x05\x00{TAB}\x04\x00TAB \x00\x00", 15));
        QCOMPARE(loadBulkSettings(path()), settings);
    }

    // Text longer than a 16-bit length allows: the length must not wrap
    // negative (which read back as nothing at all), and a multi-byte
    // character is never split.
    void overlongTextIsCutAtACharacterBoundary()
    {
        BulkSettings settings;
        settings.keys = QString(kMaxBulkTextBytes - 1, QLatin1Char('a')) + QStringLiteral("\u00e9\u00e9");
        settings.display = QString(20000, QChar(0x00e9)); // 40000 bytes of UTF-8
        QVERIFY(saveBulkSettings(path(), settings));
        const BulkSettings loaded = loadBulkSettings(path());
        QCOMPARE(loaded.keys, QString(kMaxBulkTextBytes - 1, QLatin1Char('a')));
        QCOMPARE(loaded.display, QString(kMaxBulkTextBytes / 2, QChar(0x00e9)));
        QCOMPARE(int(loaded.strip), 0);
    }

    void legacyTailAfterTheStripOptionIsIgnored()
    {
        QVERIFY(replaceFileContent(path(), QByteArray("\x01\x00~\x01\x00~\x01\x00zzzzzz", 14)));
        const BulkSettings loaded = loadBulkSettings(path());
        QCOMPARE(loaded.keys, QStringLiteral("~"));
        QCOMPARE(int(loaded.strip), 1);
    }

    void damagedFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<BulkSettings>("expected");
        BulkSettings tilde;
        tilde.keys = tilde.display = QStringLiteral("~");
        QTest::newRow("strip 7 reads as 0") << QByteArray("\x01\x00~\x01\x00~\x07\x00", 8) << tilde;
        QTest::newRow("strip -1 reads as 0") << QByteArray("\x01\x00~\x01\x00~\xff\xff", 8) << tilde;
        QTest::newRow("one byte") << QByteArray("\x05", 1) << BulkSettings();
        QTest::newRow("keys cut short") << QByteArray("\x05\x00{T", 4) << BulkSettings();
        QTest::newRow("negative keys length") << QByteArray("\xff\xff", 2) << BulkSettings();
        QTest::newRow("keys length past the end") << QByteArray("\xff\x7f{TAB}", 7) << BulkSettings();
        QTest::newRow("no display length") << QByteArray("\x01\x00~", 3) << BulkSettings();
        QTest::newRow("negative display length") << QByteArray("\x01\x00~\x00\x80~~", 7) << BulkSettings();
        QTest::newRow("display length past the end")
            << QByteArray("\x01\x00~\x30\x00TAB \x00\x00", 11) << BulkSettings();
        QTest::newRow("no strip option") << QByteArray("\x01\x00~\x01\x00~", 6) << BulkSettings();
        QTest::newRow("half a strip option") << QByteArray("\x01\x00~\x01\x00~\x01", 7) << BulkSettings();
    }
    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(BulkSettings, expected);
        QVERIFY(replaceFileContent(path(), content));
        QCOMPARE(loadBulkSettings(path()), expected);
        // A damaged file is not overwritten by reading it.
        QCOMPARE(readWholeFile(path()), content);
    }

    void unopenableFileGivesDefaults()
    {
        QFile::remove(path());
        QVERIFY(QDir().mkpath(path() + "/"));
        QCOMPARE(loadBulkSettings(path()), BulkSettings());
        QVERIFY(QDir().rmdir(path()));
    }
};

QTEST_GUILESS_MAIN(TestBulkSettings)
#include "tst_bulksettings.moc"
