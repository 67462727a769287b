/*
 * Exercises the store's handling of a library folder shared through Syncthing, and each test runs
 * against its own empty library. init makes a Data folder with a random suffix inside the one
 * temporary directory, creates Lib3 in it and sets it as the store root, so files from one test
 * never meet the next. Tests lay out clip pairs, ignore files and conflict copies with the small
 * helpers, call the store functions, and then check both the returned outcome and the file names
 * and bytes left on disk. settleConflicts works on the same sync-conflict name forms that
 * conflictNames checks parseConflictName against.
 */
#include "store/Catalogue.h"
#include "store/DescriptionFile.h"
#include "store/LibraryRemoval.h"
#include "store/SharedLibrary.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"
#include "store/TransferJournal.h"

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// A library folder kept in step by Syncthing: what the program writes into
// it, what it leaves alone, and how the losing sides of conflicts come back.
class TestSharedLibrary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The data folder, ending in a slash; m_lib and the Transfer.dat check are built by plain
    // concatenation onto it, so the slash is needed.
    QString m_data;
    // Library 3's folder inside m_data; removeLibrary(m_data, 3) is expected to take store files
    // out of this folder.
    QString m_lib;

    // QVERIFY in a helper returns only from the helper, so the calling test carries on after a
    // failed write; the failure is still recorded.
    void put(const QString &name, const QByteArray &content)
    {
        QVERIFY(replaceFileContent(m_lib + name, content));
    }
    // A clip pair of a group slot, its name in the description.
    void putClip(const QString &dataName, const QString &descriptionName, const QString &clipName)
    {
        // The data bytes name the clip, so a test can check that a moved data file travelled with
        // its own description, as the check on Group5.5 does.
        put(dataName, "data of " + clipName.toUtf8());
        QVERIFY(writeDescription(m_lib + descriptionName, "head", clipName));
    }
    QString clipNameAt(int group, int slot)
    {
        // An absent or unreadable description gives an empty name, which the caller's QCOMPARE
        // then reports as a mismatch.
        const auto tail = readDescriptionTail(m_lib + ClipFiles::groupDescription(group, slot));
        return tail ? tail->name : QString();
    }
    // Hidden files are listed so .stignore and .syncthing temp files count, but folders such as
    // .stfolder are not.
    QStringList namesIn() { return QDir(m_lib).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir is shared by every test, so the random suffix gives each test a fresh data folder.
        m_data = m_dir.path() + "/Data" + QString::number(QRandomGenerator::global()->generate()) + "/";
        m_lib = m_data + "Lib3/";
        makeFolder(m_lib);
        setStoreRoot(m_data);
    }

    // Each row gives an .stignore as found and the user's lines that must remain outside the
    // program's block. With no final newline, *.bak gains one so the block starts on its own line;
    // an old block between the two marker lines is dropped where it stood; a start marker with no
    // end takes everything after it, so Old is lost.
    void ignoreLinesKeepTheUsersLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("userLines"); // what must stand outside the block, in order
        QTest::newRow("none") << QByteArray() << QByteArray();
        QTest::newRow("user lines") << QByteArray("*.bak\n// mine\n") << QByteArray("*.bak\n// mine\n");
        QTest::newRow("no final newline") << QByteArray("*.bak") << QByteArray("*.bak\n");
        const QByteArray old = "// Rovan Clipboard: files kept by this machine only\nOld*.dat\n// Rovan Clipboard: end\n";
        QTest::newRow("old block replaced in place")
            << QByteArray("first\n" + old + "last\n") << QByteArray("first\nlast\n");
        QTest::newRow("block without its end") << QByteArray("first\n// Rovan Clipboard: files kept by this machine only\nOld\n")
                                               << QByteArray("first\n");
    }
    void ignoreLinesKeepTheUsersLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, userLines);
        const QByteArray after = withOwnIgnoreLines(before);
        // Exactly one block is expected: the start marker must be found and the end marker must
        // come after it.
        const qsizetype start = after.indexOf("// Rovan Clipboard: files kept by this machine only\n");
        const qsizetype end = after.indexOf("// Rovan Clipboard: end\n");
        QVERIFY(start >= 0 && end > start);
        const QByteArray block = after.mid(start, end - start);
        // Every one of the program's own patterns must sit inside the block.
        for (const char *own : {"LastGroup.dat\n", "LastGroup2.dat\n", "Arrange.dat\n", "Group*.new\n", "Thumb*.edit\n"})
            QVERIFY2(block.contains(own), own);
        QVERIFY(!block.contains("Old"));
        // Cutting out the block together with its end marker must leave exactly the user's lines,
        // in their order.
        QCOMPARE(after.left(start) + after.mid(end + qsizetype(strlen("// Rovan Clipboard: end\n"))), userLines);
        // Written again, nothing changes.
        QCOMPARE(withOwnIgnoreLines(after), after);
    }

    void ignoreFileOnlyInASharedFolderAndNeverThroughALink()
    {
        // Without a .stfolder marker the folder is not shared, so no ignore file is written and
        // false is returned.
        QVERIFY(!keepSyncIgnore(m_lib));
        QVERIFY(!QFile::exists(m_lib + ".stignore"));
        QVERIFY(QDir().mkdir(m_lib + ".stfolder"));
        QVERIFY(isSharedLibrary(m_lib));
        put(".stignore", "*.bak\n");
        // True means the file was rewritten; the user's *.bak line stays ahead of the program's
        // block.
        QVERIFY(keepSyncIgnore(m_lib));
        QVERIFY(readWholeFile(m_lib + ".stignore").startsWith("*.bak\n// Rovan Clipboard"));
        QVERIFY(!keepSyncIgnore(m_lib)); // up to date: not written again

        QTemporaryDir decoys;
        const QString decoy = decoys.filePath("decoy");
        QFile file(decoy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("decoy\n");
        file.close();
        QVERIFY(QFile::remove(m_lib + ".stignore"));
        // The ignore file becomes a symbolic link to a file outside the library; keepSyncIgnore
        // must decline it and the decoy's bytes must stay as written.
        QVERIFY(QFile::link(decoy, m_lib + ".stignore"));
        QVERIFY(!keepSyncIgnore(m_lib));
        QCOMPARE(readOutsideFile(decoy), QByteArray("decoy\n"));
    }

    // Rows of kind -1 expect no parse, and their group, slot and device are never read. Group and
    // Thumb copies keep the slot as the last extension: slot 29 parses, 30 does not, and a group
    // written 05 is refused. GroupNames copies end in .dat and carry group and slot -1. LastGroup
    // copies, copies of copies and plain clip names are refused.
    void conflictNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // -1: not a conflict copy of the store's
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("device");
        QTest::newRow("data") << "Group5.sync-conflict-20261214-195647-PB7Z5X7.3" << int(ConflictName::Kind::Data) << 5 << 3
                              << "PB7Z5X7";
        QTest::newRow("description") << "Thumb99.sync-conflict-20261214-195647-AAAAAAA.29"
                                     << int(ConflictName::Kind::Description) << 99 << 29 << "AAAAAAA";
        QTest::newRow("catalogue") << "GroupNames.sync-conflict-20261214-195647-PB7Z5X7.dat"
                                   << int(ConflictName::Kind::Catalogue) << -1 << -1 << "PB7Z5X7";
        QTest::newRow("slot out of range") << "Group5.sync-conflict-20261214-195647-PB7Z5X7.30" << -1 << 0 << 0 << "";
        QTest::newRow("leading zero") << "Group05.sync-conflict-20261214-195647-PB7Z5X7.3" << -1 << 0 << 0 << "";
        QTest::newRow("memo") << "LastGroup.sync-conflict-20261214-195647-PB7Z5X7.dat" << -1 << 0 << 0 << "";
        QTest::newRow("conflict of a conflict")
            << "Group5.sync-conflict-20261214-195647-PB7Z5X7.sync-conflict-20261214-195650-AAAAAAA.3" << -1 << 0 << 0 << "";
        QTest::newRow("plain clip") << "Group5.3" << -1 << 0 << 0 << "";
    }
    void conflictNames()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        const auto parsed = parseConflictName(name);
        QCOMPARE(parsed.has_value(), kind >= 0);
        if (!parsed)
            return;
        QFETCH(int, group);
        QFETCH(int, slot);
        QFETCH(QString, device);
        QCOMPARE(int(parsed->kind), kind);
        QCOMPARE(parsed->group, group);
        QCOMPARE(parsed->slot, slot);
        QCOMPARE(parsed->device, device);
        // Every accepted row shares one stamp, the part between sync-conflict and the device id.
        QCOMPARE(parsed->stamp, QStringLiteral("20261214-195647"));
    }

    // The losing clip goes to the next free slot after its own, both files
    // together, and its conflict copies go; a lone half waits.
    void losingClipGoesToTheNextFreeSlot()
    {
        // Slot 3 holds the winner and slot 4 a neighbour, so the loser of slot 3 must skip 4 and
        // land in 5. Its data and description copies carry different stamps yet still pair up as
        // one clip.
        putClip("Group5.3", "Thumb5.3", "winner");
        putClip("Group5.4", "Thumb5.4", "neighbour");
        putClip("Group5.sync-conflict-20261214-195647-PB7Z5X7.3", "Thumb5.sync-conflict-20261214-195648-PB7Z5X7.3",
                "loser");
        // A data copy with no description copy is a lone half: it stays in place and is not
        // counted in placed.
        put("Group7.sync-conflict-20261214-195647-PB7Z5X7.1", "lone data half");
        const ConflictOutcome outcome = settleConflicts(m_data, m_lib);
        QCOMPARE(outcome.placed.size(), 1);
        QCOMPARE(outcome.placed.front().group, 5);
        QCOMPARE(outcome.placed.front().slot, 5);
        QCOMPARE(clipNameAt(5, 3), QStringLiteral("winner"));
        QCOMPARE(clipNameAt(5, 4), QStringLiteral("neighbour"));
        QCOMPARE(clipNameAt(5, 5), QStringLiteral("loser"));
        QCOMPARE(readWholeFile(m_lib + "Group5.5"), QByteArray("data of loser"));
        const QStringList left = namesIn().filter("sync-conflict");
        QCOMPARE(left, QStringList{"Group7.sync-conflict-20261214-195647-PB7Z5X7.1"});
        // Settling is expected to leave no Transfer.dat in the data folder.
        QVERIFY(!QFile::exists(m_data + "Transfer.dat"));
        // Its partner comes later: then it is placed in its own group's first free slot after slot 1.
        QVERIFY(writeDescription(m_lib + "Thumb7.sync-conflict-20261214-195647-PB7Z5X7.1", "head", "late"));
        QCOMPARE(settleConflicts(m_data, m_lib).placed.size(), 1);
        QCOMPARE(clipNameAt(7, 2), QStringLiteral("late"));
    }

    void fullGroupSendsTheLoserToTheNextEmptyGroup()
    {
        // Every slot of group 99 is filled, so neither loser fits in its own group.
        for (int s = 0; s < kSlotsPerColumn; ++s)
            putClip(ClipFiles::groupData(99, s), ClipFiles::groupDescription(99, s), QStringLiteral("full %1").arg(s));
        // Group 0 is in use, so the search past group 99 must wrap and skip it.
        putClip(ClipFiles::groupData(0, 0), ClipFiles::groupDescription(0, 0), "group 0 is used");
        putClip("Group99.sync-conflict-20261214-195647-PB7Z5X7.8", "Thumb99.sync-conflict-20261214-195647-PB7Z5X7.8",
                "first loser");
        putClip("Group99.sync-conflict-20261214-195700-PB7Z5X7.8", "Thumb99.sync-conflict-20261214-195700-PB7Z5X7.8",
                "second loser");
        const ConflictOutcome outcome = settleConflicts(m_data, m_lib);
        QCOMPARE(outcome.placed.size(), 2);
        // Group 0 is used and wraps past: groups 1 and 2, each at slot 8.
        QStringList got{clipNameAt(1, 8), clipNameAt(2, 8)};
        // The two losers may be placed in either order, so the names are compared sorted.
        got.sort();
        QCOMPARE(got, (QStringList{"first loser", "second loser"}));
        QVERIFY(namesIn().filter("sync-conflict").isEmpty());
    }

    void catalogueMergedRecordByRecord()
    {
        const QString catalogue = m_lib + QLatin1String(kGroupCatalogueName);
        // The catalogue starts as kCatalogueEntries default entries; ours then names group 1 mine
        // and group 2 same.
        QVERIFY(saveGroupCatalogue(m_lib, QList<CatalogueEntry>(kCatalogueEntries)));
        QVERIFY(writeCatalogueEntry(catalogue, 1, {"mine", {}}));
        QVERIFY(writeCatalogueEntry(catalogue, 2, {"same", {}}));
        const QString losing = m_lib + "GroupNames.sync-conflict-20261214-195647-PB7Z5X7.dat";
        // The losing copy is a blank catalogue of the same size that differs from ours at group 1,
        // agrees at 2 and alone fills 3.
        QVERIFY(replaceFileContent(losing, blankCatalogue()));
        QVERIFY(writeCatalogueEntry(losing, 1, {"theirs", {}}));
        QVERIFY(writeCatalogueEntry(losing, 2, {"same", {}}));
        QVERIFY(writeCatalogueEntry(losing, 3, {"only theirs", {1, 0, 0x00C0C0FF}}));
        const ConflictOutcome outcome = settleConflicts(m_data, m_lib);
        QVERIFY(outcome.catalogueMerged);
        // Only group 1 has two different names: ours is kept and that group is reported. Group 3,
        // blank on our side, takes the losing entry whole, both fields.
        QCOMPARE(outcome.namesDiffering, QList<int>{1});
        const QByteArray merged = readWholeFile(catalogue);
        QCOMPARE(catalogueEntryAt(merged, 1).name, QStringLiteral("mine"));
        QCOMPARE(catalogueEntryAt(merged, 2).name, QStringLiteral("same"));
        QCOMPARE(catalogueEntryAt(merged, 3), (CatalogueEntry{"only theirs", {1, 0, 0x00C0C0FF}}));
        QVERIFY(!QFile::exists(losing));
        // A file of another size is no catalogue of ours: left alone.
        QVERIFY(replaceFileContent(losing, "short"));
        QVERIFY(!settleConflicts(m_data, m_lib).catalogueMerged);
        QVERIFY(QFile::exists(losing));
    }

    // Syncthing's own files and conflict copies are never store files: start-up's
    // sweep, Delete Library and "a group is in use" pass them by.
    void syncthingFilesAreLeftAlone()
    {
        // .stfolder and .stversions are folders; the existence checks below concern only the four
        // foreign files.
        QVERIFY(QDir().mkdir(m_lib + ".stfolder"));
        QVERIFY(QDir().mkdir(m_lib + ".stversions"));
        const QStringList foreign{".stignore", ".syncthing.Group5.3.tmp", "Group5.sync-conflict-20261214-195647-PB7Z5X7.3",
                                  "GroupNames.sync-conflict-20261214-195647-PB7Z5X7.dat"};
        for (const QString &name : foreign)
            put(name, "theirs");
        // A Group5 conflict copy must not make group 5 count as used.
        QVERIFY(!groupsInUse(m_lib).any());
        // The start-up sweep must pass over every foreign name, even the one shaped like a group 5
        // clip.
        removeStagedLeftovers(m_dir.path() + "/", m_data, m_data + "Clips/");
        for (const QString &name : foreign)
            QVERIFY2(QFile::exists(m_lib + name), qPrintable(name));
        putClip("Group5.3", "Thumb5.3", "clip");
        // Deleting library 3 removes its store file Group5.3 but keeps the foreign files and the
        // .stfolder marker.
        removeLibrary(m_data, 3);
        QVERIFY(!QFile::exists(m_lib + "Group5.3"));
        for (const QString &name : foreign)
            QVERIFY2(QFile::exists(m_lib + name), qPrintable(name));
        QVERIFY(QFileInfo(m_lib + ".stfolder").isDir());
    }

    // What the group column compares notices against changes with every
    // write, replacement or removal, and says which slots hold data.
    void groupFilesFollowEveryChange()
    {
        // A group with no files yet gives the baseline fingerprint and no data bits.
        const GroupFiles empty = statGroupFiles(m_lib, 5);
        QVERIFY(empty.dataPresent.none());
        // A description alone changes the fingerprint but sets no data bit, because dataPresent
        // follows only the Group files.
        QVERIFY(writeDescription(m_lib + "Thumb5.3", "head", "description first"));
        const GroupFiles half = statGroupFiles(m_lib, 5);
        QVERIFY(half.fingerprint != empty.fingerprint);
        QVERIFY(half.dataPresent.none());
        put("Group5.3", "data");
        const GroupFiles whole = statGroupFiles(m_lib, 5);
        QVERIFY(whole.dataPresent.test(3));
        // Stating twice with nothing changed must give the same fingerprint.
        QCOMPARE(statGroupFiles(m_lib, 5).fingerprint, whole.fingerprint);
        put("Group5.3", "data");  // the same bytes, replaced
        // Rewriting identical bytes still changes the fingerprint, so it cannot be derived from
        // the file content alone.
        QVERIFY(statGroupFiles(m_lib, 5).fingerprint != whole.fingerprint);
        const QByteArray beforeName = statGroupFiles(m_lib, 5).fingerprint;
        // Renaming group 5 in the catalogue also changes that group's fingerprint.
        QVERIFY(writeCatalogueEntry(m_lib + QLatin1String(kGroupCatalogueName), 5, {"renamed", {}}));
        QVERIFY(statGroupFiles(m_lib, 5).fingerprint != beforeName);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included below.
QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "tst_sharedlibrary.moc"
