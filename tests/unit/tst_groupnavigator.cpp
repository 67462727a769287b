/*
 * Checks group browsing in the right column: the wrap-around search findGroup, and
 * GroupNavigator's single step, timed run, jump to the next empty group, and its memory of the
 * shown group for each library. Each case builds a store in a temporary folder and writes clip
 * files with putClip so that the chosen groups count as in use. It then drives a Browsing pair and
 * reads back three things: the shown group, the caption of the first slot, and the last group
 * saved on disk. The deleted-folder case shows that the search looks at the library as it is at
 * each call.
 */
#include "StartedStore.h"
#include "library/GroupLoading.h"
#include "library/GroupNavigator.h"
#include "store/BinaryIo.h"
#include "store/Catalogue.h"
#include "store/StoreFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Lets BrowseDirection be a QTest data column, so findGroupSearches can fetch it with QFETCH.
Q_DECLARE_METATYPE(BrowseDirection)

static GroupsInUse groupsOf(const QList<int> &groups)
{
    // Builds the set of groups in use from a plain list, so data rows can name groups as numbers;
    // an empty list marks no group.
    GroupsInUse used;
    for (int g : groups)
        used.set(g);
    return used;
}

// A clip in slot s of group g: its description names it "g<g>s<s>".
static void putClip(const QString &libraryFolder, int group, int slot)
{
    // The library folder may not exist yet, so it is made before either file is written.
    QDir().mkpath(libraryFolder);
    // Example: group 3 slot 0 gives "textg3s0" followed by 42 spaces, since "g3s0" is padded to 46
    // bytes; the caption checks later expect plain "g3s0".
    QByteArray description = "text" + QByteArray("g%1s%2")
                                          .replace("%1", QByteArray::number(group))
                                          .replace("%2", QByteArray::number(slot))
                                          .leftJustified(46, ' ');
    // The kWhite value goes after the padded text field as a 32-bit long.
    appendLong(description, qint32(kWhite));
    // QVERIFY inside a void helper only returns from the helper, so a failed write here does not
    // stop the calling slot by itself.
    QVERIFY(replaceFileContent(libraryFolder + ClipFiles::groupDescription(group, slot), description));
    // Four zero bytes of clip data are enough for the slot to count as in use.
    QVERIFY(replaceFileContent(libraryFolder + ClipFiles::groupData(group, slot), QByteArray(4, '\0')));
}

// Members are built in declaration order, so the store exists before the navigator takes its
// context, libraries, model and columns from it.
struct Browsing {
    StartedStore store;
    GroupNavigator navigator;
    explicit Browsing(const QString &folder)
        : store(folder), navigator(store.context, store.libraries, store.model, *store.columns)
    {}
    // Read from the library state rather than from the navigator, so it reflects what was actually
    // loaded.
    int shownGroup() const { return store.libraries.right.group; }
    // The caption of slot 0 in the group column tells whether the shown group's clips were loaded.
    QString firstSlot() const { return store.model.slot(ColumnKind::Group, 0).caption; }
};

// Each slot makes its own temporary folder, so no state passes between them.
class TestGroupNavigator : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the groups in use, the starting group, the direction, and whether a used or
    // an empty group is sought; the rows expect the search to wrap at both ends and never to
    // return the starting group.
    void findGroupSearches_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("from");
        QTest::addColumn<BrowseDirection>("direction");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("expected"); // -1: none
        const auto fwd = BrowseDirection::Forward;
        const auto back = BrowseDirection::Backward;
        QList<int> all;
        for (int g = 0; g < kGroupsPerLibrary; ++g)
            all << g;
        // Nothing above 40 is in use, so going forward wraps past the top and finds 3.
        QTest::newRow("forward wraps past 99") << QList<int>{3, 40} << 40 << fwd << true << 3;
        QTest::newRow("backward to the lower one") << QList<int>{3, 40} << 40 << back << true << 3;
        // Nothing below 3 is in use, so going backward wraps past 0 to 40.
        QTest::newRow("backward wraps past 0") << QList<int>{3, 40} << 3 << back << true << 40;
        QTest::newRow("only the current group") << QList<int>{40} << 40 << fwd << true << -1;
        QTest::newRow("none in use") << QList<int>{} << 0 << back << true << -1;
        // With every group in use, a forward step from 99 wraps to 0.
        QTest::newRow("all in use, step") << all << 99 << fwd << true << 0;
        QTest::newRow("all in use, no empty group") << all << 5 << fwd << false << -1;
        // Searching for an empty group from 99 wraps to 0 first; 0 is empty, so it is chosen.
        QTest::newRow("empty from 99 tries 0 first") << QList<int>{} << 99 << fwd << false << 0;
        // From 5, groups 6 and 7 are in use, so the first empty one is 8.
        QTest::newRow("empty skips used ones") << QList<int>{6, 7} << 5 << fwd << false << 8;
        // From 42 the search starts at 43, so the starting group is skipped even though it is
        // empty.
        QTest::newRow("the current one is never found") << QList<int>{} << 42 << fwd << false << 43;
    }

    void findGroupSearches()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, from);
        QFETCH(BrowseDirection, direction);
        QFETCH(bool, inUse);
        QFETCH(int, expected);
        const std::optional<int> found = findGroup(groupsOf(used), from, direction, inUse);
        QCOMPARE(found.value_or(-1), expected);
    }

    // The first store writes the clips and the remembered group 40, then is destroyed; Browsing
    // then opens the same folder, so start-up loading is what shows 40.
    void stepShowsTheNextGroupInUseAndRemembersIt()
    {
        QTemporaryDir dir;
        QString library;
        {
            StartedStore first(dir.path());
            library = first.libraries.right.libraryFolder;
            putClip(library, 3, 0);
            putClip(library, 40, 0);
            writeLastGroup(library, GroupColumn::Right, 40);
        }
        Browsing browsing(dir.path());
        QCOMPARE(browsing.shownGroup(), 40);
        // Forward from 40 wraps to 3, the only other group in use; the step also saves 3 as the
        // right column's last group.
        browsing.navigator.step(BrowseDirection::Forward);
        QCOMPARE(browsing.shownGroup(), 3);
        QCOMPARE(browsing.firstSlot(), QStringLiteral("g3s0"));
        QCOMPARE(readLastGroup(library, GroupColumn::Right), 3);
        QCOMPARE(readLastGroup(library, GroupColumn::Centre), 0); // the centre column keeps its own
        // Backward from 3 wraps round to 40.
        browsing.navigator.step(BrowseDirection::Backward);
        QCOMPARE(browsing.shownGroup(), 40);
        QCOMPARE(browsing.firstSlot(), QStringLiteral("g40s0"));
    }

    // With only one group in use, run finds no target and never starts, and step leaves both the
    // group and its loaded slot as they were.
    void stepWithNoOtherGroupStopsAndKeepsTheGroup()
    {
        QTemporaryDir dir;
        Browsing browsing(dir.path());
        putClip(browsing.store.libraries.right.libraryFolder, 40, 2);
        browsing.navigator.showGroup(GroupColumn::Right, 40);
        browsing.navigator.run(BrowseDirection::Forward); // finds nothing: never starts
        QVERIFY(!browsing.navigator.isRunning());
        browsing.navigator.step(BrowseDirection::Forward);
        QCOMPARE(browsing.shownGroup(), 40);
        QCOMPARE(browsing.store.model.slot(ColumnKind::Group, 2).caption, QStringLiteral("g40s2"));
    }

    // Speed 2 gives a 500 ms interval and is saved in the settings record; starting at 98 and
    // going forward, the run shows 1, 98, 1 as it wraps each time.
    void runVisitsTheGroupsInUseUntilStopped()
    {
        QTemporaryDir dir;
        Browsing browsing(dir.path());
        const QString library = browsing.store.libraries.right.libraryFolder;
        putClip(library, 1, 0);
        putClip(library, 98, 0);
        browsing.navigator.showGroup(GroupColumn::Right, 98);
        browsing.navigator.setSpeed(2);
        QCOMPARE(browsing.navigator.runInterval(), 500);
        QCOMPARE(browsing.store.context.settings.record().browseSpeed, qint16(2));

        QList<int> shown;
        // Each nameDisplaysChanged signal records the group shown at that moment, which gives the
        // order the run visited.
        connect(&browsing.store.model, &ColumnModel::nameDisplaysChanged, this,
                [&] { shown << browsing.shownGroup(); });
        QSignalSpy states(&browsing.navigator, &GroupNavigator::browseStateChanged);
        browsing.navigator.run(BrowseDirection::Forward);
        QCOMPARE(browsing.navigator.browseState(), GroupNavigator::BrowseState::Forward);
        // Waits up to 10 s for three steps of the timer.
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 3, 10000);
        QCOMPARE(shown.mid(0, 3), (QList<int>{1, 98, 1}));

        browsing.navigator.stopBrowsing();
        QCOMPARE(browsing.navigator.browseState(), GroupNavigator::BrowseState::Stopped);
        // Exactly two state changes are expected: into Forward on run, and back to Stopped on
        // stopBrowsing.
        QCOMPARE(states.count(), 2);
        const int stoppedAt = browsing.shownGroup();
        QTest::qWait(browsing.navigator.runInterval() * 2); // a run that went on would have stepped by now
        QCOMPARE(browsing.shownGroup(), stoppedAt);
    }

    // Groups 0 and 1 are in use, group 1 only in slot 5; searching from 99 wraps past 0 and 1 to
    // 2, which is shown and saved as the last group.
    void nextEmptyGroupFollowsTheCurrentOne()
    {
        QTemporaryDir dir;
        Browsing browsing(dir.path());
        const QString library = browsing.store.libraries.right.libraryFolder;
        putClip(library, 0, 0);
        putClip(library, 1, 5);
        browsing.navigator.showGroup(GroupColumn::Right, 99);
        browsing.navigator.nextEmptyGroup();
        QCOMPARE(browsing.shownGroup(), 2);
        QCOMPARE(readLastGroup(library, GroupColumn::Right), 2);
    }

    // Every group holds a clip, so there is no empty group, and both the shown group and its slot
    // stay unchanged.
    void nextEmptyGroupWithEveryGroupInUseChangesNothing()
    {
        QTemporaryDir dir;
        Browsing browsing(dir.path());
        const QString library = browsing.store.libraries.right.libraryFolder;
        for (int g = 0; g < kGroupsPerLibrary; ++g)
            putClip(library, g, 0);
        browsing.navigator.showGroup(GroupColumn::Right, 17);
        browsing.navigator.nextEmptyGroup();
        QCOMPARE(browsing.shownGroup(), 17);
        QCOMPARE(browsing.firstSlot(), QStringLiteral("g17s0"));
    }

    // Once the library folder is gone, no group counts as in use: a step stays on 5, while the
    // next empty group is 6, shown with no clips, and readLastGroup then returns 6 for that
    // folder.
    void libraryFolderDeletedWhileShown()
    {
        QTemporaryDir dir;
        Browsing browsing(dir.path());
        const QString library = browsing.store.libraries.right.libraryFolder;
        putClip(library, 5, 0);
        browsing.navigator.showGroup(GroupColumn::Right, 5);
        QVERIFY(QDir(library).removeRecursively());

        browsing.navigator.step(BrowseDirection::Forward); // nothing in use: stays
        QCOMPARE(browsing.shownGroup(), 5);
        browsing.navigator.nextEmptyGroup();
        QCOMPARE(browsing.shownGroup(), 6);
        QCOMPARE(browsing.firstSlot(), QString());
        QCOMPARE(readLastGroup(library, GroupColumn::Right), 6);
    }

    // The right column's group is kept per library: a switch reloads the column with that
    // library's saved group, 0 for a library never shown, and a restart brings back the last
    // library and its group.
    void eachLibraryRemembersItsGroupAcrossSwitchesAndRestarts()
    {
        QTemporaryDir dir;
        {
            Browsing browsing(dir.path());
            LibraryState &libraries = browsing.store.libraries;
            StoreFolders &folders = browsing.store.context.folders;
            browsing.navigator.showGroup(GroupColumn::Right, 7);

            // Performs a library switch by hand: it sets the library and its folder, saves the
            // library as the right column's last one, then reloads the column from the saved
            // group.
            const auto switchTo = [&](int library) {
                libraries.right.library = library;
                libraries.right.libraryFolder = folders.libraryFolder(library);
                writeLastLibrary(folders, GroupColumn::Right, library);
                loadGroupColumn(browsing.store.model, libraries, GroupColumn::Right);
            };
            switchTo(1);
            // Library 1 has no saved group yet, so group 0 is shown.
            QCOMPARE(browsing.shownGroup(), 0);
            browsing.navigator.showGroup(GroupColumn::Right, 5);
            switchTo(0);
            QCOMPARE(browsing.shownGroup(), 7);
            switchTo(1);
            QCOMPARE(browsing.shownGroup(), 5);
            // Switching back to 0 before the store closes makes 0 the library the restart reads.
            switchTo(0);
        }
        Browsing restarted(dir.path());
        QCOMPARE(restarted.store.libraries.right.library, 0);
        QCOMPARE(restarted.shownGroup(), 7);
    }
};

QTEST_GUILESS_MAIN(TestGroupNavigator)
#include "tst_groupnavigator.moc"
