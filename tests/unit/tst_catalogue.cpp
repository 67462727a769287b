/*
 * Unit tests for the library and group catalogues and the last-used-number files, run against real
 * files in a temporary folder. Each test sets up folders with foldersIn or a bare path and writes
 * bytes through the store's own helpers. It then calls a lookup, list, read or conversion function
 * and compares both the returned value and the bytes left on disk. Catalogues are checked in a
 * 6600-byte form of 100 records of 66 bytes, and in an older 6000-byte form that
 * convertOldCatalogues rewrites. Last-library and last-group files are checked to be rewritten as
 * one two-byte number, with numbers outside the entries stored back as 0.
 */
#include "store/BinaryIo.h"
#include "store/Catalogue.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Encodes the number with the store's own appendInt16, so expected file contents follow whatever
// byte layout the store writes.
static QByteArray int16Bytes(qint16 value)
{
    QByteArray bytes;
    appendInt16(bytes, value);
    return bytes;
}

// Four bytes, a zero number followed by value, which the readers are expected to shrink to the
// trailing number: oneNumber4(7) reads as 7 and is written back as int16Bytes(7).
static QByteArray oneNumber4(qint16 value)
{
    return int16Bytes(0) + int16Bytes(value);
}

// An old 6000-byte catalogue: record i names entry numbers[i].
static QByteArray oldCatalogue(const QList<QPair<QByteArray, QByteArray>> &records)
{
    QByteArray bytes;
    // Records past the given list get a blank name and their own index as the number (record 7
    // gets "  7" right-justified to " 7"), so unlisted entries keep their place when converted.
    for (int i = 0; i < kCatalogueEntries; ++i) {
        const auto record = i < records.size()
                                ? records[i]
                                : qMakePair(QByteArray(), QByteArray::number(i).rightJustified(2, ' '));
        // Names must fit kCatalogueNameSize: leftJustified pads but does not cut, so a longer name
        // would shift every later record.
        bytes += record.first.leftJustified(kCatalogueNameSize, ' ') + record.second;
    }
    return bytes;
}

class TestCatalogue : public QObject
{
    Q_OBJECT

    StoreFolders foldersIn(const QTemporaryDir &dir)
    {
        // dataFolder is whatever defaultDataFolder gives for the temporary program folder, and
        // mkpath makes it together with Clips in one call.
        StoreFolders folders;
        folders.programFolder = dir.path() + "/";
        folders.dataFolder = folders.defaultDataFolder();
        folders.clipsFolder = folders.dataFolder + "Clips/";
        QDir().mkpath(folders.clipsFolder);
        return folders;
    }

private slots:
    void blankCatalogueBytes()
    {
        const QByteArray blank = blankCatalogue();
        // 100 records of 66 bytes; each blank record is a space-filled name followed by 8 bytes of
        // default highlight, and the last check compares record 99 with record 0.
        QCOMPARE(blank.size(), 6600);
        QCOMPARE(blank.left(58), QByteArray(58, ' '));
        QCOMPARE(blank.mid(58, 8), QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
        QCOMPARE(blank.mid(66 * 99, 66), blank.left(66));
    }

    void firstLookupsCreateCataloguesAndSayUntitled()
    {
        QTemporaryDir dir;
        StoreFolders folders = foldersIn(dir);
        // No catalogue exists yet, so the lookup must create a blank LibNames.dat as well as
        // answering Untitled with no highlight.
        const LibraryNameLookup library = lookUpLibraryName(folders, 0);
        QCOMPARE(library.label.caption, QStringLiteral("Untitled"));
        QVERIFY(!library.highlightSet);
        QCOMPARE(fileSize(folders.dataFolder + "LibNames.dat"), 6600);

        // The group catalogue is created the same way inside library 0's folder on its first
        // lookup.
        const QString lib0 = folders.libraryFolder(0);
        QCOMPARE(lookUpGroupName(lib0, 0).caption, QStringLiteral("Untitled"));
        QCOMPARE(fileSize(lib0 + "GroupNames.dat"), 6600);
    }

    void namesAndHighlightsRead()
    {
        QTemporaryDir dir;
        StoreFolders folders = foldersIn(dir);
        // Highlight fields are bold, a second flag and the back colour, in that order, as the
        // later checks on bold and backColour show.
        QList<CatalogueEntry> entries(100);
        entries[3] = {QStringLiteral("z - Library old"), {1, -1, 0x00C0FFC0}};
        entries[4] = {QStringLiteral("Work"), {0, 0, 0x00FF0000}};
        QVERIFY(saveLibraryCatalogue(folders, entries));
        QCOMPARE(fileSize(folders.dataFolder + "LibNames.dat"), 6600);

        const LibraryNameLookup work = lookUpLibraryName(folders, 4);
        QCOMPARE(work.label.caption, QStringLiteral("Work"));
        QCOMPARE(work.label.highlight.backColour, 0x00FF0000u);
        // The label shows a "z - Library" name; the chooser lists it blank.
        QCOMPARE(lookUpLibraryName(folders, 3).label.caption, QStringLiteral("z - Library old"));
        QCOMPARE(lookUpLibraryName(folders, 3).label.highlight, (HighlightRecord{1, -1, 0x00C0FFC0}));
        // The chooser list for current library 7 hides the "z - Library" name of entry 3 but keeps
        // its highlight, and shows Untitled only for the current blank entry, leaving entry 8
        // empty.
        const QList<CatalogueEntry> list = loadLibraryList(folders, 7);
        QCOMPARE(list[3].name, QString());
        QCOMPARE(list[3].highlight.bold, qint16(1));
        QCOMPARE(list[4].name, QStringLiteral("Work"));
        QCOMPARE(list[7].name, QStringLiteral("Untitled")); // the current library
        QCOMPARE(list[8].name, QString());
    }

    void groupNamesForLabelAndChooser()
    {
        QTemporaryDir dir;
        // The Lib0 folder is not made beforehand, so saveGroupCatalogue has to succeed without it.
        const QString lib = dir.path() + "/Lib0/";
        QList<CatalogueEntry> entries(100);
        entries[1].name = QStringLiteral("Untitled");
        entries[2].name = QStringLiteral("z - Group 3");
        entries[5].name = QStringLiteral("Letters");
        QVERIFY(saveGroupCatalogue(lib, entries));
        // Unlike the library label, a "z - Group" name shows as Untitled on the label, and number
        // 150, outside the 100 entries, also gives Untitled.
        QCOMPARE(lookUpGroupName(lib, 2).caption, QStringLiteral("Untitled"));
        QCOMPARE(lookUpGroupName(lib, 5).caption, QStringLiteral("Letters"));
        QCOMPARE(lookUpGroupName(lib, 150).caption, QStringLiteral("Untitled"));
        // In the chooser list, a stored "Untitled" (entry 1) comes back empty, while the current
        // group 2 shows Untitled.
        const QList<CatalogueEntry> list = loadGroupList(lib, 2);
        QCOMPARE(list[1].name, QString());
        QCOMPARE(list[2].name, QStringLiteral("Untitled")); // current group
        QCOMPARE(list[5].name, QStringLiteral("Letters"));
    }

    void lastLibrariesChecked()
    {
        QTemporaryDir dir;
        const StoreFolders folders = foldersIn(dir);
        // LastLib holds 150, outside the libraries, and reads as 0 written back as two bytes;
        // LastLib2 in four bytes reads as 7 and is rewritten as int16Bytes(7).
        QVERIFY(replaceFileContent(folders.dataFolder + "LastLib.dat", int16Bytes(150)));
        QVERIFY(replaceFileContent(folders.dataFolder + "LastLib2.dat", oneNumber4(7)));
        const LastLibraries last = readLastLibraries(folders);
        QCOMPARE(last.current, 0);
        QCOMPARE(last.second, 7);
        QCOMPARE(readWholeFile(folders.dataFolder + "LastLib.dat"), int16Bytes(0));
        QCOMPARE(readWholeFile(folders.dataFolder + "LastLib2.dat"), int16Bytes(7));
    }

    void missingSecondLibraryFollowsTheFirst()
    {
        QTemporaryDir dir;
        const StoreFolders folders = foldersIn(dir);
        // With no LastLib2 the second library copies the first, 42, and the file is created with
        // that number.
        QVERIFY(replaceFileContent(folders.dataFolder + "LastLib.dat", int16Bytes(42)));
        const LastLibraries last = readLastLibraries(folders);
        QCOMPARE(last.second, 42);
        QCOMPARE(readWholeFile(folders.dataFolder + "LastLib2.dat"), int16Bytes(42));
    }

    void firstStartWritesZeros()
    {
        QTemporaryDir dir;
        const StoreFolders folders = foldersIn(dir);
        // With neither file present, both are created holding a two-byte 0.
        const LastLibraries last = readLastLibraries(folders);
        QCOMPARE(last.current, 0);
        QCOMPARE(readWholeFile(folders.dataFolder + "LastLib.dat"), int16Bytes(0));
        QCOMPARE(readWholeFile(folders.dataFolder + "LastLib2.dat"), int16Bytes(0));
    }

    void lastGroupConverted()
    {
        QTemporaryDir dir;
        const QString lib = dir.path() + "/";
        // The right column uses LastGroup.dat and the centre LastGroup2.dat; the missing centre
        // file reads as 0 and is then created.
        QVERIFY(replaceFileContent(lib + "LastGroup.dat", oneNumber4(12)));
        QCOMPARE(readLastGroup(lib, GroupColumn::Right), 12);
        QCOMPARE(readWholeFile(lib + "LastGroup.dat"), int16Bytes(12));
        QCOMPARE(readLastGroup(lib, GroupColumn::Centre), 0);
        QCOMPARE(readWholeFile(lib + "LastGroup2.dat"), int16Bytes(0));
    }

    // A stored group outside 0..99 (a damaged or hand-made file) crashed
    // the group chooser and the ">" button: it reads as group 0, written back.
    void lastGroupOutsideTheGroupsIsZero_data()
    {
        // 99 is the last valid group, so 100 is the first number turned into 0; -32768 is the
        // smallest qint16 a file can hold.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("last group") << 99 << 99;
        QTest::newRow("one past") << 100 << 0;
        QTest::newRow("150") << 150 << 0;
        QTest::newRow("-2") << -2 << 0;
        QTest::newRow("most negative") << -32768 << 0;
    }
    void lastGroupOutsideTheGroupsIsZero()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        QTemporaryDir dir;
        const QString lib = dir.path() + "/";
        // writeLastGroup stores the number as given, so the clamping and rewriting checked below
        // are done by readLastGroup.
        writeLastGroup(lib, GroupColumn::Centre, stored);
        QCOMPARE(readLastGroup(lib, GroupColumn::Centre), read);
        QCOMPARE(readWholeFile(lib + "LastGroup2.dat"), int16Bytes(qint16(read)));
    }

    void oldCatalogueConverted_data()
    {
        QTest::addColumn<bool>("withHighlights");
        QTest::newRow("without .hlt") << false;
        QTest::newRow("with an 800-byte .hlt") << true;
    }
    void oldCatalogueConverted()
    {
        QFETCH(bool, withHighlights);
        QTemporaryDir dir;
        const QString data = dir.path() + "/";
        // Record 0 names "Work" as entry 5 and record 5 names entry 0, so the two swap while every
        // other record maps to itself.
        QList<QPair<QByteArray, QByteArray>> records;
        records.append(qMakePair(QByteArray("Work"), QByteArray(" 5")));
        for (int i = 1; i < 100; ++i)
            records.append(
                qMakePair(QByteArray(), QByteArray::number(i == 5 ? 0 : i).rightJustified(2, ' ')));
        QVERIFY(replaceFileContent(data + "LibNames.dat", oldCatalogue(records)));
        // 100 highlight records of 8 bytes: bold as a two-byte 1 at offset 40 and the colour at 44
        // fill record 5, and bytes 42-43 stay zero, giving the expected {1, 0, 0x0000FFFF}. Index
        // 5 is the entry Work ends up at, not its old record 0.
        QByteArray highlights(800, '\0');
        putInt16(highlights, 5 * 8, 1);
        putLong(highlights, 5 * 8 + 4, 0x0000FFFF);
        if (withHighlights)
            QVERIFY(replaceFileContent(data + "LibNames.hlt", highlights));

        convertOldCatalogues(data);

        const QByteArray converted = readWholeFile(data + "LibNames.dat");
        QCOMPARE(converted.size(), 6600);
        const CatalogueEntry work = catalogueEntryAt(converted, 5);
        QCOMPARE(work.name, QStringLiteral("Work"));
        const HighlightRecord expected =
            withHighlights ? HighlightRecord{1, 0, 0x0000FFFF} : HighlightRecord{};
        QCOMPARE(work.highlight, expected);
        // After conversion neither the .hlt file nor a libnames.spr file may be left in the
        // folder.
        QVERIFY(!QFile::exists(data + "LibNames.hlt"));
        QVERIFY(!QFile::exists(data + "libnames.spr"));
    }

    void groupCataloguesConvertedOnlyWithOldLibraryCatalogue()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + "/";
        QDir().mkpath(data + "Lib3");
        const QByteArray old = oldCatalogue({qMakePair(QByteArray("Alpha"), QByteArray(" 0"))});
        QVERIFY(replaceFileContent(data + "Lib3/GroupNames.dat", old));
        // With LibNames.dat already at 6600 bytes, group catalogues are left alone, so Lib3's
        // stays at 6000.
        QVERIFY(replaceFileContent(data + "LibNames.dat", blankCatalogue()));
        convertOldCatalogues(data);
        QCOMPARE(fileSize(data + "Lib3/GroupNames.dat"), 6000);

        // An old-size LibNames.dat (all records mapping to themselves) triggers the group
        // conversion, and Alpha stays at entry 0 because its record names " 0".
        QVERIFY(replaceFileContent(data + "LibNames.dat", oldCatalogue({})));
        convertOldCatalogues(data);
        const QByteArray groups = readWholeFile(data + "Lib3/GroupNames.dat");
        QCOMPARE(groups.size(), 6600);
        QCOMPARE(catalogueEntryAt(groups, 0).name, QStringLiteral("Alpha"));
    }

    void unreachableDataFolderFallsBack()
    {
        QTemporaryDir dir;
        StoreFolders folders = foldersIn(dir);
        // A plain file named blocker makes the data folder beneath it impossible to create.
        QVERIFY(replaceFileContent(dir.path() + "/blocker", "file"));
        folders.dataFolder = dir.path() + "/blocker/Clip_Data/";
        folders.clipsFolder = folders.dataFolder + "Clips/";
        // folders is passed by reference and the lookup resets dataFolder to defaultDataFolder,
        // creating the catalogue there.
        const LibraryNameLookup lookup = lookUpLibraryName(folders, 0);
        QCOMPARE(lookup.label.caption, QStringLiteral("Untitled"));
        QCOMPARE(folders.dataFolder, folders.defaultDataFolder());
        QCOMPARE(fileSize(folders.defaultDataFolder() + "LibNames.dat"), 6600);
        // The clipboard column follows: captures land where they can be kept.
        QCOMPARE(folders.clipsFolder, folders.defaultDataFolder() + "Clips/");
        QVERIFY(QFileInfo(folders.clipsFolder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
