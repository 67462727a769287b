/*
 * Tests ChooserActions::arrange and applyChoice over a fixture data folder. arrange moves a
 * group's clips, or a whole library folder, onto an empty slot; applyChoice makes the chooser's
 * choice take effect in the group columns. init gives each test a new ChooserFixture in an emptied
 * folder where library 0 holds clips in groups 1 and 10 and group 7 is empty. A move must carry
 * the files, the catalogue record, any column showing the moved entry and the remembered
 * last-group or last-library files together. A refused move must leave the folder's snapshot, the
 * chooser state and the columns as they were.
 */
#include "ChooserFixture.h"
#include "library/Arranging.h"
#include "library/ChooserActions.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;
using namespace rovan::fixture;

class TestArranging : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ChooserFixture> m_fixture;

    ChooserFixture &f() { return *m_fixture; }

private slots:
    // The temporary folder is shared by every test, so init empties and recreates it, then builds
    // a new fixture over it so that no test sees another's files.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_fixture = std::make_unique<ChooserFixture>();
        QVERIFY(f().setUp(m_dir.path()));
    }

    // The right column's group moves onto the empty group the centre
    // column shows: the centre column then shows the moved clips, never
    // empty slots a drop would silently overwrite.
    void aGroupMovedOntoTheOtherColumnsGroupShowsThere()
    {
        // The centre column shows empty group 7 while the right column shows group 1, the group
        // about to be moved onto 7.
        f().columns.showGroup(GroupColumn::Centre, 7);
        f().columns.showGroup(GroupColumn::Right, 1);
        QVERIFY(f().model.slot(ColumnKind::Centre, 0).caption.isEmpty());

        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        // ChooserState is seeded with the mode's current entry and the loaded catalogue entries;
        // arrange edits it along with the files.
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        QVERIFY(actions.arrange(state, 1, 7));

        // After the move, both column kinds read group 1's clips in slots 0 and 3, because the
        // right column followed its group to 7 and the centre column already showed 7.
        for (const ColumnKind kind : {ColumnKind::Group, ColumnKind::Centre}) {
            QCOMPARE(f().model.slot(kind, 0).caption, clipName(1, 0));
            QCOMPARE(f().model.slot(kind, 3).caption, clipName(1, 3));
        }
        QCOMPARE(f().libraries.right.group, 7);
    }

    // groupClipFiles lists each clip's data file, then its thumb, in slot order, and only for the
    // exact group. Group10.2 begins with Group1 yet is absent from group 1's list, and empty group
    // 7 gives an empty list.
    void clipFilesOfAGroupAreOnlyItsClips()
    {
        QCOMPARE(groupClipFiles(f().lib(0), 1),
                 (QStringList{"Group1.0", "Thumb1.0", "Group1.3", "Thumb1.3"}));
        QCOMPARE(groupClipFiles(f().lib(0), 10), (QStringList{"Group10.2", "Thumb10.2"}));
        QCOMPARE(groupClipFiles(f().lib(0), 7), QStringList());
    }

    void groupMoveTakesFilesAndRecord()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        // The catalogue bytes before the move are kept so that individual records can be compared
        // afterwards.
        const QByteArray catalogueBefore = readWholeFile(f().lib(0) + kGroupCatalogueName);

        QVERIFY(actions.arrange(state, 1, 7));

        // Slots 0 and 3 are group 1's only clips: their data and description files must be gone
        // from group 1 and found under group 7 with the same content and name.
        for (int slot : {0, 3}) {
            QVERIFY(!QFile::exists(f().lib(0) + ClipFiles::groupData(1, slot)));
            QVERIFY(!QFile::exists(f().lib(0) + ClipFiles::groupDescription(1, slot)));
            QCOMPARE(readWholeFile(f().lib(0) + ClipFiles::groupData(7, slot)), clipName(1, slot).toUtf8());
            QCOMPARE(readDescriptionTail(f().lib(0) + ClipFiles::groupDescription(7, slot))->name,
                     clipName(1, slot));
        }
        // Group 10 and every look-alike file keep their content, so the move selects files by
        // exact group number rather than by name prefix.
        QCOMPARE(readWholeFile(f().lib(0) + ClipFiles::groupData(10, 2)), clipName(10, 2).toUtf8());
        for (const QString &name : kLookAlikes)
            QCOMPARE(readWholeFile(f().lib(0) + name), name.toUtf8());

        const QByteArray catalogue = readWholeFile(f().lib(0) + kGroupCatalogueName);
        // The catalogue keeps its size: group 7's record becomes group 1's old record, group 1's
        // becomes an empty entry, and group 10's is unchanged.
        QCOMPARE(catalogue.size(), kCatalogueSize);
        QCOMPARE(catalogueRecord(catalogue, 7), catalogueRecord(catalogueBefore, 1));
        QCOMPARE(catalogueRecord(catalogue, 1), encodeCatalogueEntry({}));
        QCOMPARE(catalogueRecord(catalogue, 10), catalogueRecord(catalogueBefore, 10));
        // Both columns showed group 1 of this library: they follow, and so
        // does what the library remembers.
        QCOMPARE(f().libraries.right.group, 7);
        // The remembered last-group files of library 0 and the chooser's chosen entry all move to
        // 7 as well.
        QCOMPARE(f().libraries.centre.group, 7);
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroupName), oneNumber(7));
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroup2Name), oneNumber(7));
        QCOMPARE(state.chosenEntry(), 7);
    }

    // A move journal is finished only by the machine that wrote it: one that
    // came in with a folder kept in step elsewhere names that machine's move.
    void interruptedMoveIsFinishedOnlyByItsMachine_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("replayed");
        QTest::newRow("older journal without its machine") << "none" << true;
        QTest::newRow("another machine") << "elsewhere" << false;
    }
    // A short journal is written as Arrange.dat, and the elsewhere row appends another machine's
    // tag. Replay shows as group 8 slot 0 existing, group 1 slot 0 gone and the journal deleted;
    // without replay all three stay as they were.
    void interruptedMoveIsFinishedOnlyByItsMachine()
    {
        QFETCH(QString, origin);
        QFETCH(bool, replayed);
        const QString lib = f().lib(0);
        QByteArray journal;
        journal.append(char(1)).append(char(0)).append(char(8)).append(char(0));
        // This machine's own journals are finished in the group-move crash test.
        if (origin == QLatin1String("elsewhere"))
            journal += QByteArray("OTHERMAC");
        QVERIFY(replaceFileContent(lib + "Arrange.dat", journal));
        finishInterruptedGroupMove(lib);
        QCOMPARE(QFile::exists(lib + ClipFiles::groupData(8, 0)), replayed);
        QCOMPARE(QFile::exists(lib + ClipFiles::groupData(1, 0)), !replayed);
        QCOMPARE(QFile::exists(lib + "Arrange.dat"), !replayed);
    }

    // The rows refuse a target that holds clips, a move onto itself, and a failing rename either
    // last or first. blocker names a target file to occupy with a non-empty folder.
    void refusedMovesChangeNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("blocker"); // a folder with a file in it, under this name in library 0
        QTest::newRow("onto a group that holds clips") << 1 << 10 << QString();
        QTest::newRow("onto itself") << 1 << 1 << QString();
        // The fourth and last rename fails: the three before it are undone.
        QTest::newRow("last rename fails") << 1 << 7 << "Thumb7.3";
        QTest::newRow("first rename fails") << 1 << 7 << "Group7.0";
    }
    void refusedMovesChangeNothing()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, blocker);
        // A folder with a file inside sits on the target file name, so the rename onto that name
        // fails.
        if (!blocker.isEmpty())
            QVERIFY(QDir().mkpath(f().lib(0) + blocker) &&
                    replaceFileContent(f().lib(0) + blocker + "/inside", "x"));
        ChooserActions actions(ChooserMode::CentreGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        // The whole data folder's snapshot and the state's entries are taken before the attempt so
        // that any partial change shows up afterwards.
        const auto before = snapshot(f().dataFolder());
        const QList<CatalogueEntry> entriesBefore = state.entries();

        QVERIFY(!actions.arrange(state, source, target));

        QCOMPARE(snapshot(f().dataFolder()), before);
        QCOMPARE(state.entries(), entriesBefore);
        QCOMPARE(state.chosenEntry(), 1);
        QCOMPARE(f().libraries.right.group, 1);
        QCOMPARE(f().libraries.centre.group, 1);
    }

    void groupMoveFollowsOnlyColumnsThatShowedIt()
    {
        // The centre column shows group 10 of library 0; the right column
        // shows library 2, while library 0 remembers group 1 for it.
        f().libraries.centre.group = 10;
        f().libraries.right.library = 2;
        f().libraries.right.libraryFolder = f().lib(2);
        ChooserActions actions(ChooserMode::CentreGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        // Neither column shows group 1 of library 0, so both live columns keep their groups.
        // Library 0's remembered group for the right column, which was 1, follows to 4.
        QVERIFY(actions.arrange(state, 1, 4));
        QCOMPARE(f().libraries.centre.group, 10);
        QCOMPARE(f().libraries.right.group, 1);
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroupName), oneNumber(4));
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroup2Name), oneNumber(1));
    }

    void libraryMove_data()
    {
        QTest::addColumn<int>("rightLibrary");
        QTest::addColumn<int>("centreLibrary");
        QTest::addColumn<int>("rightAfter");
        QTest::addColumn<int>("centreAfter");
        // Rows say which column showed library 0. Each such column must end on library 5, while a
        // column showing library 2 keeps it.
        QTest::newRow("shown in both columns") << 0 << 0 << 5 << 5;
        QTest::newRow("shown in the right column") << 0 << 2 << 5 << 2;
        QTest::newRow("shown in the centre column") << 2 << 0 << 2 << 5;
    }
    void libraryMove()
    {
        QFETCH(int, rightLibrary);
        QFETCH(int, centreLibrary);
        QFETCH(int, rightAfter);
        QFETCH(int, centreAfter);
        // The columns and the settings record are set in step, since both must follow the move.
        SettingsRecord &record = f().context.settings.record();
        f().libraries.right.library = record.currentLibrary = qint16(rightLibrary);
        f().libraries.centre.library = record.secondLibrary = qint16(centreLibrary);
        f().libraries.right.libraryFolder = f().lib(rightLibrary);
        f().libraries.centre.libraryFolder = f().lib(centreLibrary);
        const auto lib0 = snapshot(f().lib(0));
        const QByteArray catalogueBefore = readWholeFile(f().dataFolder() + kLibraryCatalogueName);

        ChooserActions actions(ChooserMode::CentreLibrary, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        QVERIFY(actions.arrange(state, 0, 5));

        // Library 0's folder is renamed rather than copied: it no longer exists, and library 5's
        // snapshot equals its old one.
        QVERIFY(!QFileInfo::exists(f().lib(0)));
        QCOMPARE(snapshot(f().lib(5)), lib0);
        const QByteArray catalogue = readWholeFile(f().dataFolder() + kLibraryCatalogueName);
        QCOMPARE(catalogueRecord(catalogue, 5), catalogueRecord(catalogueBefore, 0));
        QCOMPARE(catalogueRecord(catalogue, 0), encodeCatalogueEntry({}));
        QCOMPARE(catalogueRecord(catalogue, 2), catalogueRecord(catalogueBefore, 2));
        QCOMPARE(f().libraries.right.library, rightAfter);
        QCOMPARE(f().libraries.centre.library, centreAfter);
        QCOMPARE(f().libraries.right.libraryFolder, f().lib(rightAfter));
        QCOMPARE(f().libraries.centre.libraryFolder, f().lib(centreAfter));
        QCOMPARE(int(record.currentLibrary), rightAfter);
        QCOMPARE(int(record.secondLibrary), centreAfter);
        // A last-library file holds 5 when its column showed library 0 and 0 otherwise. For
        // example, the right-column row expects 5 here and 0 in the second file.
        QCOMPARE(readWholeFile(f().dataFolder() + kLastLibraryName),
                 oneNumber(qint16(rightLibrary == 0 ? 5 : 0)));
        QCOMPARE(readWholeFile(f().dataFolder() + kLastLibrary2Name),
                 oneNumber(qint16(centreLibrary == 0 ? 5 : 0)));
    }

    void refusedLibraryMovesChangeNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        // The rows refuse a target whose folder already exists (library 2) and a source with no
        // folder (library 3).
        QTest::newRow("onto a library folder that exists") << 0 << 2;
        QTest::newRow("a library without a folder") << 3 << 4;
    }
    void refusedLibraryMovesChangeNothing()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        ChooserActions actions(ChooserMode::RightLibrary, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        const auto before = snapshot(f().dataFolder());
        QVERIFY(!actions.arrange(state, source, target));
        QCOMPARE(snapshot(f().dataFolder()), before);
        // The right column still shows library 0, so a refused move touches neither the folder nor
        // the columns.
        QCOMPARE(f().libraries.right.library, 0);
    }

    // Library 2 gets a clip in group 0 slot 4 and remembers group 0 for the right column, and the
    // centre column is moved to library 2. Choosing library 2 in RightLibrary mode must then
    // switch the right column's library, folder, name and group, and load that clip's caption. It
    // must also write currentLibrary into the settings file and update both last-library files.
    void closingAppliesTheChosenLibrary()
    {
        // Library 2 remembers group 0 for the right column, which holds a clip.
        QVERIFY(replaceFileContent(f().lib(2) + ClipFiles::groupData(0, 4), "clip data"));
        QVERIFY(writeDescription(f().lib(2) + ClipFiles::groupDescription(0, 4), "head", "lib 2 clip"));
        QVERIFY(replaceFileContent(f().lib(2) + kLastGroupName, oneNumber(0)));
        f().libraries.centre.library = f().context.settings.record().secondLibrary = 2;
        f().libraries.centre.libraryFolder = f().lib(2);
        ChooserActions actions(ChooserMode::RightLibrary, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        state.choose(2);
        actions.applyChoice(state);

        const GroupColumnState &right = f().libraries.right;
        QCOMPARE(right.library, 2);
        QCOMPARE(right.libraryFolder, f().lib(2));
        QCOMPARE(right.libName, (NameLabel{kLetters.name, kLetters.highlight}));
        QCOMPARE(right.group, 0);
        QCOMPARE(f().model.slot(ColumnKind::Group, 4).caption, QStringLiteral("lib 2 clip"));
        QCOMPARE(f().libraries.centre.libName, right.libName);
        QCOMPARE(SettingsRecord::fromBytes(readWholeFile(f().context.settings.path())).currentLibrary, 2);
        QCOMPARE(readWholeFile(f().dataFolder() + kLastLibraryName), oneNumber(2));
        QCOMPARE(readWholeFile(f().dataFolder() + kLastLibrary2Name), oneNumber(0));
    }

    void closingWithoutAChoiceReloadsTheCurrentGroup()
    {
        // A stale caption is planted so the test can see that applying with no new choice reloads
        // the current group from its files.
        f().model.setSlot(ColumnKind::Centre, 0, {QStringLiteral("stale"), kWhite});
        ChooserActions actions(ChooserMode::CentreGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        actions.applyChoice(state);
        QCOMPARE(f().model.slot(ColumnKind::Centre, 0).caption, clipName(1, 0));
        QCOMPARE(f().model.slot(ColumnKind::Centre, 3).caption, clipName(1, 3));
        QCOMPARE(f().libraries.centre.groupName.caption, kDrafts.name);
    }

    // Choosing empty group 12 shows the name Untitled and clears every slot of the right column.
    // Only the right column's last-group file changes, and the centre keeps group 1.
    void closingAppliesTheChosenGroup()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        state.choose(12);
        actions.applyChoice(state);
        QCOMPARE(f().libraries.right.group, 12);
        QCOMPARE(f().libraries.right.groupName.caption, QStringLiteral("Untitled"));
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroupName), oneNumber(12));
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroup2Name), oneNumber(1));
        for (int s = 0; s < kSlotsPerColumn; ++s)
            QVERIFY(f().model.slot(ColumnKind::Group, s).caption.isEmpty());
        // The centre column keeps its group.
        QCOMPARE(f().libraries.centre.group, 1);
    }

    // With twoGroups off, choosing a centre group still records group 10, but the centre column's
    // slots are not reloaded, so the planted caption survives.
    void centreGroupOutsideTwoGroupsModeLeavesThePaletteAlone()
    {
        f().libraries.twoGroups = false;
        f().model.setSlot(ColumnKind::Centre, 0, {QStringLiteral("palette clip"), kWhite});
        ChooserActions actions(ChooserMode::CentreGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        state.choose(10);
        actions.applyChoice(state);
        QCOMPARE(f().libraries.centre.group, 10);
        QCOMPARE(f().model.slot(ColumnKind::Centre, 0).caption, QStringLiteral("palette clip"));
    }
};

QTEST_GUILESS_MAIN(TestArranging)
#include "tst_arranging.moc"
