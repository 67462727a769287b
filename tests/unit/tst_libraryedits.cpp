/*
 * Tests writing group and library names into catalogue files, and deleting a library. Each test
 * builds a StartedStore in a fresh temporary folder. nameLibrary writes library catalogue entries
 * and showLibrary points a column at a library and reloads it, so edits and deletions start from a
 * known state. Catalogue bytes are compared with records built by record(). The column state,
 * model captions, settings and last-library files are checked alongside.
 */
#include "StartedStore.h"
#include "library/GroupLoading.h"
#include "library/LibraryDeletion.h"
#include "library/NameStoring.h"
#include "store/BinaryIo.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Builds the expected catalogue record: the name space-padded to 58 bytes, bold and italic as
// two-byte values with only the low byte set, then the colour in four bytes, 58 + 2 + 2 + 4 = 66
// bytes. A name over 58 bytes is not cut, because leftJustified does not truncate by default.
static QByteArray record(const QByteArray &name, qint16 bold, qint16 italic, quint32 colour)
{
    QByteArray bytes = name.leftJustified(58, ' ');
    bytes += char(bold) + QByteArray(1, '\0') + char(italic) + QByteArray(1, '\0');
    // The colour is written low byte first: 0x00C0FFC0 gives C0 FF C0 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((colour >> shift) & 0xFF);
    return bytes;
}

static QByteArray recordAt(const QString &catalogue, int n)
{
    // Record n starts at n * kCatalogueRecordSize.
    return readWholeFile(catalogue, kCatalogueSize + 1).mid(n * kCatalogueRecordSize, kCatalogueRecordSize);
}

static void nameLibrary(StartedStore &store, int library, const QString &name)
{
    // Writes a name with the default highlight into the data folder's library catalogue at index
    // library.
    QVERIFY(writeCatalogueEntry(store.context.folders.dataFolder + kLibraryCatalogueName, library,
                                CatalogueEntry{name, HighlightRecord{}}));
}

static void showLibrary(StartedStore &store, GroupColumn column, int library)
{
    // Sets the column's library, folder and name as a library switch would, then reloads the group
    // column so the model matches.
    GroupColumnState &state = store.libraries.column(column);
    state.library = library;
    state.libraryFolder = store.context.folders.libraryFolder(library);
    // The name comes from the catalogue, so nameLibrary must run before showLibrary for the name
    // to show.
    state.libName = lookUpLibraryName(store.context.folders, library).label;
    loadGroupColumn(store.model, store.libraries, column);
}

class TestLibraryEdits : public QObject
{
    Q_OBJECT
private slots:
    void groupNameIsWrittenAsItsRecordOnly()
    {
        QTemporaryDir dir;
        StartedStore store(dir.path());
        GroupColumnState &right = store.libraries.right;
        const QString catalogue = right.libraryFolder + kGroupCatalogueName;
        // Record 9 gets non-default bytes, so the before/after comparison can catch a write that
        // resets records other than 12.
        QVERIFY(
            writeCatalogueEntry(catalogue, 9, CatalogueEntry{"Untitled", HighlightRecord{1, 1, 0x00FF0000}}));
        // One byte past kCatalogueSize is read, so a write that grew the file would show in
        // after.size().
        const QByteArray before = readWholeFile(catalogue, kCatalogueSize + 1);
        // storeGroupName writes at the column's current group, so setting 12 here picks the
        // record.
        right.group = 12;

        storeGroupName(store.context, *store.columns, GroupColumn::Right,
                       NameLabel{"Invoices", HighlightRecord{1, 0, 0x00C0FFC0}});

        const QByteArray after = readWholeFile(catalogue, kCatalogueSize + 1);
        QCOMPARE(after.size(), kCatalogueSize);
        QCOMPARE(recordAt(catalogue, 12), record("Invoices", 1, 0, 0x00C0FFC0));
        // All bytes before record 12 and from record 13 on must be unchanged.
        QCOMPARE(after.left(12 * kCatalogueRecordSize), before.left(12 * kCatalogueRecordSize));
        QCOMPARE(after.mid(13 * kCatalogueRecordSize), before.mid(13 * kCatalogueRecordSize));
        QCOMPARE(store.model.shownGroupName().caption, QStringLiteral("Invoices"));
        QCOMPARE(store.model.header(ColumnKind::Group).caption, QStringLiteral("Invoices"));
    }

    void emptyNamesBecomeUntitled_data()
    {
        QTest::addColumn<QString>("typed");
        // Both an empty string and one of only spaces count as no name.
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
    }

    void emptyNamesBecomeUntitled()
    {
        QFETCH(QString, typed);
        QTemporaryDir dir;
        StartedStore store(dir.path());
        // Record 0 is checked, so the test relies on the started store showing group 0 of library
        // 0 in the right column. Both names become "Untitled" with the default highlight and
        // kWhite.
        storeGroupName(store.context, *store.columns, GroupColumn::Right, NameLabel{typed, {}});
        QCOMPARE(recordAt(store.libraries.right.libraryFolder + kGroupCatalogueName, 0),
                 record("Untitled", 0, 0, kWhite));
        storeLibraryName(store.context, *store.columns, GroupColumn::Right,
                         NameLabel{typed, {}});
        QCOMPARE(recordAt(store.context.folders.dataFolder + kLibraryCatalogueName, 0),
                 record("Untitled", 0, 0, kWhite));
    }

    void libraryNameFollowsInBothColumnsShowingIt()
    {
        QTemporaryDir dir;
        StartedStore store(dir.path());
        // The centre column now also shows library 0, so a rename made through the right column
        // must reach the centre's libName too.
        showLibrary(store, GroupColumn::Centre, 0);
        storeLibraryName(store.context, *store.columns, GroupColumn::Right,
                         NameLabel{"Home", HighlightRecord{0, 1, 0x0080FFFF}});
        QCOMPARE(store.libraries.centre.libName, store.libraries.right.libName);
        QCOMPARE(store.model.shownLibraryName().caption, QStringLiteral("Home"));
        QCOMPARE(recordAt(store.context.folders.dataFolder + kLibraryCatalogueName, 0),
                 record("Home", 0, 1, 0x0080FFFF));
    }

    void deletingALibraryMovesToTheFirstNamedOne()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        // kept.txt lives outside the store; a link to it inside the library folder checks that
        // deletion removes the link and leaves its target.
        const QString kept = outside.filePath("kept.txt");
        QVERIFY(replaceFileContent(kept, "mine"));
        {
            StartedStore store(dir.path());
            // Libraries 2 and 5 are named. In a fresh store, lower numbers are not taken as named,
            // so deleting 5 moves to 2.
            nameLibrary(store, 2, "Two");
            nameLibrary(store, 5, "Five");
            showLibrary(store, GroupColumn::Right, 5);
            const QString folder = store.libraries.right.libraryFolder;
            QVERIFY(replaceFileContent(folder + "Group3.0", "data"));
            QVERIFY(QFile::link(kept, folder + "Thumb3.1"));

            deleteLibrary(store.context, *store.columns, GroupColumn::Right);

            QVERIFY(!QFileInfo::exists(folder + "Group3.0"));
            QVERIFY(!QFileInfo::exists(folder));
            QCOMPARE(readWholeFile(kept, 10), QByteArray("mine")); // a link is removed, never followed
            // The deleted library's record is reset to a blank name, zero flags and kWhite.
            QCOMPARE(recordAt(store.context.folders.dataFolder + kLibraryCatalogueName, 5),
                     record("", 0, 0, kWhite));
            QCOMPARE(store.libraries.right.library, 2);
            QCOMPARE(store.context.settings.record().currentLibrary, qint16(2));
            QCOMPARE(store.model.shownLibraryName().caption, QStringLiteral("Two"));
            QCOMPARE(store.libraries.centre.library, 0); // the centre column showed another library
        }
        // A new store on the same folder reads the saved state, so the right column opens library
        // 2 again.
        StartedStore restarted(dir.path());
        QCOMPARE(restarted.libraries.right.library, 2);
    }

    // A library named "z - Library ..." is listed blank in the chooser but is
    // a library in use: the deletion moves on to it.
    void deletingALibraryMovesToAZLibraryToo()
    {
        QTemporaryDir dir;
        StartedStore store(dir.path());
        // The "z - " name still counts as named, so deleting 5 lands on 3 rather than falling
        // back.
        nameLibrary(store, 3, "z - Library 4");
        nameLibrary(store, 5, "Five");
        showLibrary(store, GroupColumn::Right, 5);
        deleteLibrary(store.context, *store.columns, GroupColumn::Right);
        QCOMPARE(store.libraries.right.library, 3);
        QCOMPARE(store.model.shownLibraryName().caption, QStringLiteral("z - Library 4"));
    }

    // Only the store's own files go: a library folder that is a link loses
    // the link, never the files of the folder it points to, and files of the
    // user's own in a real library folder stay, and with them the folder.
    void deletingALibraryTakesOnlyTheStoresFiles_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("linked library folder") << true;
        QTest::newRow("the user's file in the folder") << false;
    }
    void deletingALibraryTakesOnlyTheStoresFiles()
    {
        QFETCH(bool, linkedFolder);
        QTemporaryDir dir;
        QTemporaryDir outside; // a decoy standing for the user's own folder
        // Decoy files with store-style names, which the deletion must not touch.
        QVERIFY(replaceFileContent(outside.filePath("Group0.0"), "the user's"));
        QVERIFY(replaceFileContent(outside.filePath("Thumb0.0"), "the user's"));
        StartedStore store(dir.path());
        const QString folder = store.context.folders.libraryFolder(6);
        QString path = folder;
        // Drops the trailing separator, so the link is made at the folder path itself.
        path.chop(1);
        if (linkedFolder) {
            QVERIFY(QFile::link(outside.path(), path));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(replaceFileContent(folder + "Group1.2", "clip"));
            QVERIFY(replaceFileContent(folder + "Thumb1.2", "name"));
            QVERIFY(replaceFileContent(folder + "notes.txt", "mine"));
        }
        showLibrary(store, GroupColumn::Right, 6);

        deleteLibrary(store.context, *store.columns, GroupColumn::Right);

        QCOMPARE(readWholeFile(outside.filePath("Group0.0"), 20), QByteArray("the user's"));
        QCOMPARE(readWholeFile(outside.filePath("Thumb0.0"), 20), QByteArray("the user's"));
        if (linkedFolder) {
            // Only the link is gone; the target's files were checked above.
            QVERIFY(!QFileInfo(path).isSymLink());
        } else {
            // The user's notes.txt stays, and the folder with it, while the store's Group and
            // Thumb files go.
            QCOMPARE(readWholeFile(folder + "notes.txt", 10), QByteArray("mine"));
            QVERIFY(!QFileInfo::exists(folder + "Group1.2"));
            QVERIFY(!QFileInfo::exists(folder + "Thumb1.2"));
        }
    }

    void deletingTheLastNamedLibraryFallsBackToUntitledZero()
    {
        QTemporaryDir dir;
        StartedStore store(dir.path());
        // Seven is the only named library. Both columns show it (twoGroups is true), so both fall
        // back to library 0, "Untitled", with the default highlight.
        nameLibrary(store, 7, "Seven");
        showLibrary(store, GroupColumn::Right, 7);
        showLibrary(store, GroupColumn::Centre, 7);
        store.libraries.twoGroups = true;
        deleteLibrary(store.context, *store.columns, GroupColumn::Right);
        for (const GroupColumnState *state : {&store.libraries.right, &store.libraries.centre}) {
            QCOMPARE(state->library, 0);
            QCOMPARE(state->libName.caption, QStringLiteral("Untitled"));
            QCOMPARE(state->libName.highlight, HighlightRecord{});
        }
        // The fallback is also written to the settings' secondLibrary and to the last-libraries
        // file.
        QCOMPARE(store.context.settings.record().secondLibrary, qint16(0));
        QCOMPARE(readLastLibraries(store.context.folders).second, 0);
    }

    void deletingALibraryShownInBothColumnsMovesBoth()
    {
        QTemporaryDir dir;
        StartedStore store(dir.path());
        // Both columns show library 1. Deleting through the centre column moves both to 4, the
        // next named one.
        nameLibrary(store, 1, "One");
        nameLibrary(store, 4, "Four");
        showLibrary(store, GroupColumn::Right, 1);
        showLibrary(store, GroupColumn::Centre, 1);
        store.libraries.twoGroups = true;
        deleteLibrary(store.context, *store.columns, GroupColumn::Centre);
        QCOMPARE(store.libraries.right.library, 4);
        QCOMPARE(store.libraries.centre.library, 4);
        QCOMPARE(store.libraries.centre.libName.caption, QStringLiteral("Four"));
    }
};

// No widgets are shown, so a guiless main is enough.
QTEST_GUILESS_MAIN(TestLibraryEdits)
#include "tst_libraryedits.moc"
