#include "paste/BulkSettings.h"
#include "settings/SettingsRecord.h"
#include "store/Catalogue.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace rovan;

// While it lives, every write that would make a file larger than the limit
// fails (EFBIG), as writes do on a full disk (ENOSPC).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

using StoreWrite = std::function<bool(const QString &path)>;
Q_DECLARE_METATYPE(StoreWrite)

// Where a test puts a link: as the store file, or as its library folder.
enum class LinkAt { File, DanglingFile, LibraryFolder };
Q_DECLARE_METATYPE(LinkAt)

class TestStoreFile : public QObject
{
    Q_OBJECT
private slots:
    // What the store must not rely on: with a buffered write that fails only
    // when flushed, QSaveFile::commit() reports success and puts the cut file
    // in place (Qt 6.4).
    void qtSaveFileAloneCommitsACutFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ClipZet.ini");
        QVERIFY(replaceFileContent(path, QByteArray(396, 'o')));
        bool committed = false;
        {
            FileSizeLimit full(100);
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(396, 'n')), 396); // buffered: no error yet
            committed = file.commit();
        }
        if (!committed)
            QSKIP("This Qt reports the failed flush itself");
        QCOMPARE(fileSize(path), 100);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<StoreWrite>("write");
        QTest::addColumn<rlim_t>("limit");
        QTest::newRow("whole content, disk full")
            << StoreWrite([](const QString &path) { return replaceFileContent(path, QByteArray(396, 'n')); })
            << rlim_t(0);
        QTest::newRow("whole content, cut")
            << StoreWrite([](const QString &path) { return replaceFileContent(path, QByteArray(396, 'n')); })
            << rlim_t(100);
        QTest::newRow("settings record")
            << StoreWrite([](const QString &path) { return SettingsFile(path).save(); }) << rlim_t(0);
        QTest::newRow("snapshot") << StoreWrite([](const QString &path) {
            SnapshotWriter writer(path);
            writer.appendRecord(kFormatText, QString(), "text");
            return writer.finish(1);
        }) << rlim_t(10);
        QTest::newRow("description") << StoreWrite([](const QString &path) {
            return writeTextDescription(path, QStringLiteral("Hello"));
        }) << rlim_t(0);
        QTest::newRow("one number") << StoreWrite([](const QString &path) { return writeOneNumber(path, 7); })
                                    << rlim_t(0);
        QTest::newRow("bulk keys") << StoreWrite([](const QString &path) {
            return saveBulkSettings(path, BulkSettings());
        }) << rlim_t(0);
        QTest::newRow("bulk keys, disk full mid-write")
            << StoreWrite([](const QString &path) { return saveBulkSettings(path, BulkSettings()); })
            << rlim_t(10);
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(StoreWrite, write);
        QFETCH(rlim_t, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("store.file");
        const QByteArray old(200, 'o');
        QVERIFY(replaceFileContent(path, old));
        bool written = true;
        {
            FileSizeLimit full(limit);
            written = write(path);
        }
        QVERIFY(!written);
        QCOMPARE(readWholeFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"store.file"});
    }

    // A link where a store file should be is left alone: no write goes
    // through it, whether it leads to a file (the decoy stands for a system
    // file) or nowhere, and the link itself stays.
    void noWriteGoesThroughALink_data()
    {
        QTest::addColumn<StoreWrite>("write");
        QTest::addColumn<LinkAt>("linkAt");
        const QList<std::pair<const char *, StoreWrite>> writes = {
            {"whole content", [](const QString &path) { return replaceFileContent(path, "new"); }},
            {"settings record", [](const QString &path) { return SettingsFile(path).save(); }},
            {"one number in place", [](const QString &path) { return writeOneNumber(path, 7); }},
            {"description", [](const QString &path) { return writeTextDescription(path, "Hello"); }},
            {"store file opened to write",
             [](const QString &path) {
                 QFile file(path);
                 return openStoreFile(file) && file.write("new") == 3;
             }},
            {"staged copy",
             [](const QString &path) {
                 QTemporaryDir source;
                 return replaceFileContent(source.filePath("clip"), "new") &&
                        copyStoreFile(source.filePath("clip"), path, false);
             }},
            {"rename onto it",
             [](const QString &path) {
                 QTemporaryDir source;
                 return replaceFileContent(source.filePath("clip"), "new") &&
                        renameStoreFile(source.filePath("clip"), path);
             }},
            {"rename over it",
             [](const QString &path) {
                 QTemporaryDir source;
                 return replaceFileContent(source.filePath("clip"), "new") &&
                        replaceStoreFile(source.filePath("clip"), path) && !QFileInfo(path).isSymLink() &&
                        QFileInfo(path).dir().dirName() != QLatin1String("Lib3");
             }},
        };
        const QList<std::pair<const char *, LinkAt>> places = {
            {"linked file", LinkAt::File},
            {"dangling link", LinkAt::DanglingFile},
            {"linked library folder", LinkAt::LibraryFolder},
        };
        for (const auto &[name, write] : writes) {
            for (const auto &[place, linkAt] : places)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, place))) << write << linkAt;
        }
    }
    // A link where a store file or a library folder should be is never
    // written through, and it is told once.
    void noWriteGoesThroughALink()
    {
        QFETCH(StoreWrite, write);
        QFETCH(LinkAt, linkAt);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QTemporaryDir dataFolder;
        QTemporaryDir outside;
        const QString decoy = outside.filePath("store.file");
        if (linkAt != LinkAt::DanglingFile)
            QVERIFY(replaceFileContent(decoy, "decoy"));
        setStoreRoot(dataFolder.path());
        QString path, linked;
        if (linkAt == LinkAt::LibraryFolder) {
            linked = dataFolder.filePath("Lib3");
            QVERIFY(QFile::link(outside.path(), linked));
            path = linked + "/store.file";
        } else {
            path = linked = dataFolder.filePath("store.file");
            QVERIFY(QFile::link(decoy, path));
        }
        QStringList reported;
        setLinkedStoreFileHandler([&reported](const QString &link) { reported << link; });

        // Replacing a linked file by a rename is sound: the link itself goes.
        const bool replaces = tag.startsWith(QLatin1String("rename over")) && linkAt != LinkAt::LibraryFolder;
        QCOMPARE(write(path), replaces);
        if (!replaces)
            QVERIFY(!write(path));

        setLinkedStoreFileHandler({});
        setStoreRoot({});
        // A rename onto a taken name is refused whatever stands there, and a
        // rename over a link replaces it, so neither meets the linked file.
        const bool renamesOntoFile = tag.startsWith(QLatin1String("rename")) && linkAt != LinkAt::LibraryFolder;
        QCOMPARE(reported, renamesOntoFile ? QStringList() : QStringList{linked});
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files),
                 linkAt == LinkAt::DanglingFile ? QStringList() : QStringList{"store.file"});
        if (linkAt != LinkAt::DanglingFile)
            QCOMPARE(readWholeFile(decoy), QByteArray("decoy"));
    }

    // A clip file that is a link shows and pastes nothing of what it points
    // to: it reads as missing, and it is told once. Files that are not the
    // store's (desktop entries, help pages) are read through links.
    void noStoreReadGoesThroughALinkedFile()
    {
        QTemporaryDir dataFolder;
        QTemporaryDir outside;
        QVERIFY(replaceFileContent(outside.filePath("secret"), "decoy"));
        const QString clip = dataFolder.filePath("Clip3.img");
        QVERIFY(QFile::link(outside.filePath("secret"), clip));
        setStoreRoot(dataFolder.path());
        QStringList reported;
        setLinkedStoreFileHandler([&reported](const QString &link) { reported << link; });
        QCOMPARE(readWholeFile(clip), QByteArray());
        QFile file(clip);
        QVERIFY(!openStoreFileForReading(file));
        QCOMPARE(readOutsideFile(clip), QByteArray("decoy"));
        setLinkedStoreFileHandler({});
        setStoreRoot({});
        QCOMPARE(reported, QStringList{clip});
    }

    // Nothing is removed, renamed or copied out of a linked library folder,
    // while a data folder that is itself a link is used as any other.
    void linkedLibraryFolderIsLeftAlone()
    {
        QTemporaryDir dataFolder;
        QTemporaryDir outside;
        QVERIFY(replaceFileContent(outside.filePath("Group0.0"), "decoy"));
        QVERIFY(QFile::link(outside.path(), dataFolder.filePath("Lib0")));
        QVERIFY(QDir(dataFolder.path()).mkdir("Lib1"));
        setStoreRoot(dataFolder.path());
        const QString inLink = dataFolder.filePath("Lib0/Group0.0");
        const QString inLibrary = dataFolder.filePath("Lib1/Group0.0");
        QVERIFY(!removeStoreFile(inLink));
        QVERIFY(!renameStoreFile(inLink, inLibrary));
        QVERIFY(!replaceStoreFile(inLink, inLibrary));
        QVERIFY(QFileInfo::exists(inLink));
        QCOMPARE(readWholeFile(inLink), QByteArray()); // nor read through it
        QCOMPARE(readWholeFile(outside.filePath("Group0.0")), QByteArray("decoy"));

        QTemporaryDir linkParent;
        const QString linkedRoot = linkParent.filePath("data");
        QVERIFY(QFile::link(dataFolder.path(), linkedRoot));
        setStoreRoot(linkedRoot);
        QVERIFY(replaceFileContent(linkedRoot + "/Lib1/Group0.1", "clip"));
        QVERIFY(renameStoreFile(linkedRoot + "/Lib1/Group0.1", linkedRoot + "/Lib1/Group0.2"));
        QVERIFY(removeStoreFile(linkedRoot + "/Lib1/Group0.2"));
        QVERIFY(!QFileInfo::exists(dataFolder.filePath("Lib1/Group0.2")));
        setStoreRoot({});
    }

    // A folder held open for the renames of one step is reached the same
    // way: never through a linked library folder (nothing in it is renamed
    // or removed), while a linked data folder is used as any other. In the
    // folder a rename never replaces and a removal takes a link itself.
    void heldStoreFolderPassesNoLink()
    {
        QTemporaryDir dataFolder;
        QTemporaryDir outside;
        QVERIFY(replaceFileContent(outside.filePath("Group0.0"), "decoy"));
        QVERIFY(QFile::link(outside.path(), dataFolder.filePath("Lib0")));
        QTemporaryDir linkParent;
        const QString linkedRoot = linkParent.filePath("data");
        QVERIFY(QFile::link(dataFolder.path(), linkedRoot));
        QVERIFY(QDir(dataFolder.path()).mkdir("Lib1"));
        setStoreRoot(linkedRoot);

        const StoreFolder linkedLibrary(linkedRoot + "/Lib0/");
        QVERIFY(!linkedLibrary.isOpen());
        QVERIFY(!linkedLibrary.rename("Group0.0", "Group0.1"));
        QVERIFY(!linkedLibrary.replace("Group0.0", "Group0.1"));
        QVERIFY(!linkedLibrary.remove("Group0.0"));
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"Group0.0"});

        const StoreFolder library(linkedRoot + "/Lib1/");
        QVERIFY(library.isOpen());
        QVERIFY(replaceFileContent(linkedRoot + "/Lib1/Group0.0", "first"));
        QVERIFY(replaceFileContent(linkedRoot + "/Lib1/Group0.1", "second"));
        QVERIFY(QFile::link(outside.filePath("Group0.0"), dataFolder.filePath("Lib1/Group0.2")));
        QVERIFY(!library.rename("Group0.0", "Group0.1"));
        QVERIFY(!library.rename("Group0.0", "Group0.2"));
        QVERIFY(library.rename("Group0.0", "Group0.3"));
        QVERIFY(!library.holds("Group0.0"));
        QVERIFY(library.holds("Group0.2"));
        QVERIFY(library.remove("Group0.2"));
        QVERIFY(library.replace("Group0.3", "Group0.1"));
        QCOMPARE(readWholeFile(dataFolder.filePath("Lib1/Group0.1")), QByteArray("first"));
        QCOMPARE(QDir(dataFolder.filePath("Lib1")).entryList(QDir::Files | QDir::System), QStringList{"Group0.1"});
        QCOMPARE(readWholeFile(outside.filePath("Group0.0")), QByteArray("decoy"));
        setStoreRoot({});
    }

    // Staged copies are synced one by one: a copy not made (a clip without
    // a description) is passed over, a link is never synced through.
    void syncingStagedCopies()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(replaceFileContent(dir.filePath("Group0.0.new"), "data"));
        QVERIFY(replaceFileContent(outside.filePath("decoy"), "decoy"));
        QVERIFY(syncStoreFiles({dir.filePath("Group0.0.new"), dir.filePath("Thumb0.0.new")}));
        QVERIFY(QFile::link(outside.filePath("decoy"), dir.filePath("Thumb0.1.new")));
        QVERIFY(!syncStoreFiles({dir.filePath("Group0.0.new"), dir.filePath("Thumb0.1.new")}));
    }

    void memoHoldsTheNewNumberWhateverWasThere_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("same size, in place") << QByteArray("\x05\x00", 2) << false;
        QTest::newRow("old four-byte layout") << QByteArray("\x05\x00\x00\x00", 4) << false;
        QTest::newRow("read-only memo") << QByteArray("\x05\x00", 2) << true;
    }
    void memoHoldsTheNewNumberWhateverWasThere()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        const QString path = dir.filePath("LastGroup.dat");
        if (!before.isEmpty()) {
            QVERIFY(replaceFileContent(path, before));
            if (readOnly)
                QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }
        QVERIFY(writeOneNumber(path, 300));
        QCOMPARE(readWholeFile(path), QByteArray("\x2c\x01", 2));
        QCOMPARE(readOneNumber(path), std::optional<qint16>(300));
    }

    void fullDiskAtStartKeepsEverySetting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ClipZet.ini");
        SettingsRecord stored;
        stored.activationKey = 9;
        stored.progName3 = QStringLiteral("Editor");
        QVERIFY(replaceFileContent(path, stored.toBytes()));
        {
            FileSizeLimit full(0);
            SettingsFile(path).load({20000, 20000}); // loads, then writes back
        }
        SettingsFile next(path);
        next.load({20000, 20000});
        QCOMPARE(next.record().activationKey, 9);
        QCOMPARE(next.record().progName3, QStringLiteral("Editor"));
    }
};

QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_storefile.moc"
