#include "paste/BulkSettings.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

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

    void shorterSaveLeavesOldBytesBehind()
    {
        QVERIFY(replaceFileContent(path(), QByteArray(40, 'z')));
        BulkSettings settings;
        settings.keys = QStringLiteral("{TAB}");
        settings.display = QStringLiteral("TAB ");
        QVERIFY(saveBulkSettings(path(), settings));
        const QByteArray bytes = readWholeFile(path());
        QCOMPARE(bytes.size(), 40);
        QCOMPARE(loadBulkSettings(path()), settings);
    }

    void badStripOptionAndDamage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("strip");
        QTest::newRow("strip 7") << QByteArray("\x01\x00~\x01\x00~\x07\x00", 8) << "~" << 0;
        QTest::newRow("truncated") << QByteArray("\x05\x00{T", 4) << "{T" << 0;
        QTest::newRow("negative length") << QByteArray("\xff\xff", 2) << "" << 0;
    }
    void badStripOptionAndDamage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, keys);
        QFETCH(int, strip);
        QVERIFY(replaceFileContent(path(), content));
        const BulkSettings loaded = loadBulkSettings(path());
        QCOMPARE(loaded.keys, keys);
        QCOMPARE(int(loaded.strip), strip);
    }
};

QTEST_GUILESS_MAIN(TestBulkSettings)
#include "tst_bulksettings.moc"
