#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

static void touch(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class TestStoreFolders : public QObject
{
    Q_OBJECT
private slots:
    void clipFileNames()
    {
        QCOMPARE(ClipFiles::clipboardData(0), QStringLiteral("Clip0.img"));
        QCOMPARE(ClipFiles::clipboardDescription(29), QStringLiteral("Clip29.tmb"));
        QCOMPARE(ClipFiles::paletteData(0, 3), QStringLiteral("0Pal3.img"));
        QCOMPARE(ClipFiles::paletteDescription(2, 0), QStringLiteral("2Pal0.tmb"));
        QCOMPARE(ClipFiles::paletteData(kPalette4Digit, 17), QStringLiteral("4Pal17.img"));
        QCOMPARE(ClipFiles::groupData(12, 29), QStringLiteral("Group12.29"));
        QCOMPARE(ClipFiles::groupDescription(12, 29), QStringLiteral("Thumb12.29"));
    }

    void dataFolderRule()
    {
        QCOMPARE(dataFolderFor("/p/", "Default Folder"), QStringLiteral("/p/Data/"));
        QCOMPARE(dataFolderFor("/p/", "/home/u/Clip_Data"), QStringLiteral("/home/u/Clip_Data/"));
    }

    void oldNamesConverted()
    {
        QTemporaryDir dir;
        touch(dir.filePath("Key3.img"));
        touch(dir.filePath("Key3.tmb"));
        touch(dir.filePath("Pal3.img"));
        touch(dir.filePath("Pal5.tmb"));
        touch(dir.filePath("Clip1.img"));
        convertOldClipNames(dir.path());
        const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(names, QStringList({"0Pal3.img", "0Pal5.tmb", "1Pal3.img", "1Pal3.tmb", "Clip1.img"}));
    }

    void oldNameWhoseNewNameIsTakenStays()
    {
        QTemporaryDir dir;
        touch(dir.filePath("Key2.img"), "old");
        touch(dir.filePath("1Pal2.img"), "new");
        convertOldClipNames(dir.path());
        QCOMPARE(readWholeFile(dir.filePath("1Pal2.img")), QByteArray("new"));
        QVERIFY(QFile::exists(dir.filePath("Key2.img")));
    }

    void lastUsedSlot_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("slot");
        QTest::newRow("none") << QStringList{"0Pal1.img", "Clip0.tmb"} << -1;
        QTest::newRow("Clip0 alone") << QStringList{"Clip0.img"} << 0;
        QTest::newRow("gap: largest slot wins") << QStringList{"Clip0.img", "Clip1.img", "Clip7.img"} << 7;
        QTest::newRow("slots missing at the start") << QStringList{"Clip5.img", "Clip6.img"} << 6;
        QTest::newRow("slot outside the column ignored")
            << QStringList{"Clip0.img", "Clip45.img", "Clipx.img"} << 0;
        QTest::newRow("leading zeros and sync copies are not clips")
            << QStringList{"Clip1.img",
                           "Clip00.img",
                           "Clip01.img",
                           "Clip000.img",
                           "Clip+2.img",
                           "Clip 2.img",
                           "Clip3.sync-conflict-20241213-120000-ABCDEFG.img"}
            << 1;
        QStringList copies;
        for (int i = 0; i < 40; ++i)
            copies << QStringLiteral("Clip%1.sync-conflict-%2.img").arg(i % 30).arg(i);
        QTest::newRow("forty sync copies count for nothing") << copies << -1;
        QStringList all;
        for (int slot = 0; slot < kSlotsPerColumn; ++slot)
            all << ClipFiles::clipboardData(slot) << QStringLiteral("Clip0%1.img").arg(slot);
        QTest::newRow("full column with copies stays at 29") << all << 29;
    }
    void lastUsedSlot()
    {
        QFETCH(QStringList, files);
        QFETCH(int, slot);
        QTemporaryDir dir;
        for (const QString &name : files)
            touch(dir.filePath(name));
        QCOMPARE(findLastUsedSlot(dir.path()), slot);
    }

    void groupsInUseCountsOnlyClipNames_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("used");
        QTest::newRow("data files") << QStringList{"Group4.0", "Group12.29", "Group99.3"}
                                    << QList<int>{4, 12, 99};
        QTest::newRow("a thumbnail alone is no clip") << QStringList{"Thumb5.0"} << QList<int>{};
        QTest::newRow("group 1 is not group 10") << QStringList{"Group10.0"} << QList<int>{10};
        QTest::newRow("out of range or foreign names")
            << QStringList{"Group150.3", "Group7.abc", "Group07.1", "Group8.30", "Group9.", "Group3.1.bak"}
            << QList<int>{};
        QTest::newRow("group 0") << QStringList{"Group0.0", "Thumb0.0"} << QList<int>{0};
    }

    void groupsInUseCountsOnlyClipNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, used);
        QTemporaryDir dir;
        for (const QString &name : files)
            touch(dir.filePath(name));
        const GroupsInUse found = groupsInUse(dir.path());
        QList<int> groups;
        for (int g = 0; g < kGroupsPerLibrary; ++g) {
            if (found.test(g))
                groups << g;
            QCOMPARE(groupInUse(dir.path(), g), found.test(g));
        }
        QCOMPARE(groups, used);
    }

    void openStoreFileCreatesAndMakesWritable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("LastLib.dat");
        QFile created(path);
        QVERIFY(openStoreFile(created));
        QCOMPARE(created.size(), 0);
        created.close();

        touch(path, "ab");
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QFile readOnly(path);
        QVERIFY(openStoreFile(readOnly));
        QCOMPARE(readOnly.write("cd"), 2);
    }

    void folderCreationFailureIsIgnored()
    {
        QTemporaryDir dir;
        touch(dir.filePath("file"));
        makeFolder(dir.filePath("file/sub")); // a file stands in the way
        QVERIFY(!QFileInfo::exists(dir.filePath("file/sub")));
    }
};

QTEST_GUILESS_MAIN(TestStoreFolders)
#include "tst_storefolders.moc"
