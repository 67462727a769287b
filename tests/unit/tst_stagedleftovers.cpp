/*
 * Checks removeStagedLeftovers on a scratch store. The table test creates one file per row and
 * adds the Clips and Lib5 folders plus an Arrange.dat in Lib5. It then runs the cleanup with the
 * root, data and clips folder paths and compares the file's survival with the row's flag. A second
 * test puts a symbolic link under a staged name and checks that neither the link nor its target
 * changes.
 */
#include "store/StoreFile.h"
#include "store/TransferJournal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Copies staged by a transfer, an edit or a capture that a kill cut short
// are removed at start-up once the journal is finished; the clips, other
// files and what an unfinished group move still needs stay.
class TestStagedLeftovers : public QObject
{
    Q_OBJECT
private slots:
    void leftoversGoTheRestStays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("removed");
        // Each row names a path under the scratch folder and whether the cleanup must delete it.
        QTest::newRow("transfer copy in the clips folder") << "Data/Clips/0Pal3.img.new" << true;
        QTest::newRow("edited description") << "Data/Clips/Clip7.tmb.edit" << true;
        QTest::newRow("staged capture") << "Data/Clips/Capture.img" << true;
        QTest::newRow("staged capture thumbnail") << "Data/Clips/Capture.tmb" << true;
        QTest::newRow("transfer copy in a library") << "Data/Lib4/Group12.3.new" << true;
        QTest::newRow("a clip") << "Data/Clips/Clip7.tmb" << false;
        QTest::newRow("a group clip") << "Data/Lib4/Thumb12.3" << false;
        QTest::newRow("the user's file") << "Data/Clips/notes.new" << false;
        // Lib5, unlike Lib4, gets an Arrange.dat below, so its .new copy must stay.
        QTest::newRow("a library with a group move to finish") << "Data/Lib5/Group1.0.new" << false;
        QTest::newRow("not a library folder") << "Data/Other/Group1.0.new" << false;
        // Temporaries of files replaced beside themselves, cut short by a kill.
        QTest::newRow("settings temporary") << "ClipZet.ini.MZmAtw" << true;
        // Backup names are kept whatever their letter case.
        QTest::newRow("the user's settings backup") << "ClipZet.ini.backup" << false;
        QTest::newRow("a capitalised backup") << "ClipZet.ini.Backup" << false;
        QTest::newRow("an upper-case backup") << "ClipZet.ini.BACKUP" << false;
        QTest::newRow("a numbered copy") << "Data/Clips/Clip3.img.orig12" << false;
        QTest::newRow("held copy on disk") << "Data/Clips/Held3.cap" << true;
        QTest::newRow("group catalogue temporary") << "Data/Lib4/GroupNames.dat.krmYZA" << true;
        QTest::newRow("memo temporary") << "Data/Lib4/LastGroup.dat.CZcgmQ" << true;
        QTest::newRow("clip file temporary") << "Data/Clips/Clip3.img.a1b2C3" << true;
        QTest::newRow("library catalogue temporary") << "Data/LibNames.dat.Q9x8Zk" << true;
        QTest::newRow("capture journal temporary") << "Data/Clips/Capture.dat.Rt5eW2" << true;
        // The same suffix after a name that is not a store file stays, and so does a suffix one
        // character longer.
        QTest::newRow("a temporary of no store file") << "Data/Clips/notes.txt.MZmAtw" << false;
        QTest::newRow("seven characters") << "ClipZet.ini.MZmAtwx" << false;
    }
    void leftoversGoTheRestStays()
    {
        QFETCH(QString, file);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QDir().mkpath(dir.filePath("Data/Clips")));
        QVERIFY(QDir().mkpath(dir.filePath("Data/Lib5")));
        QVERIFY(replaceFileContent(path, "staged"));
        // Written in every row so that the Lib5 row sees a group move to finish; only its presence
        // is exercised here.
        QVERIFY(replaceFileContent(dir.filePath("Data/Lib5/Arrange.dat"), "1\t2\n"));

        // All three folder paths are passed with a trailing slash.
        removeStagedLeftovers(dir.path() + "/", dir.filePath("Data/"), dir.filePath("Data/Clips/"));

        QCOMPARE(!QFile::exists(path), removed);
    }

    // A link named like a staged copy is left alone: the store never acts through one.
    void linksAreLeftAlone()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString decoy = outside.filePath("decoy");
        QVERIFY(replaceFileContent(decoy, "mine"));
        QVERIFY(QDir().mkpath(dir.filePath("Data/Clips")));
        // The link lives under a name that a transfer copy would have and points at a file outside
        // the store.
        QVERIFY(QFile::link(decoy, dir.filePath("Data/Clips/Clip1.img.new")));
        removeStagedLeftovers(dir.path() + "/", dir.filePath("Data/"), dir.filePath("Data/Clips/"));
        QVERIFY(QFileInfo(dir.filePath("Data/Clips/Clip1.img.new")).isSymLink());
        // The target's content must be unchanged, so nothing was written through the link either.
        QCOMPARE(readWholeFile(decoy, 10), QByteArray("mine"));
    }
};

QTEST_GUILESS_MAIN(TestStagedLeftovers)
#include "tst_stagedleftovers.moc"
