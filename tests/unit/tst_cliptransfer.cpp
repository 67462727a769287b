/*
 * Tests for ClipTransfer, which carries clips between the clipboard, group, centre and Palette4
 * columns when one clip or a whole column is dropped, overwritten or deleted. The Store helper
 * starts a store in a temporary folder, writes clip pairs through the fixture, reloads the columns
 * and picks drags as the window does. Each test can then drop and check both the model's captions
 * and the files on disk. After each transfer the tests check that no staged .new copy and no
 * Transfer.dat note is left, using leftovers. The last tests give finishInterruptedFileSteps
 * hand-written notes to check how a start finishes or gives up a cut-off transfer.
 */
#include "ClipFixture.h"
#include "StartedStore.h"
#include "library/GroupLoading.h"
#include "store/ClipOperations.h"
#include "mainwindow/ClipTransfer.h"
#include "store/TransferJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace rovan;

// Registered so QFETCH can carry these enums through data-driven rows.
Q_DECLARE_METATYPE(DragKind)
Q_DECLARE_METATYPE(ColumnKind)
Q_DECLARE_METATYPE(ClipTransfer::Result)

namespace {

using Result = ClipTransfer::Result;

// A started store with clips put into its columns and read back.
struct Store {
    // Members start in declaration order, and transfer is built from started's context and
    // columns, so started must stay declared first.
    StartedStore started;
    ClipTransfer transfer;
    explicit Store(const QString &folder)
        : started(folder), transfer(started.context, *started.columns)
    {}
    ColumnModel &model() { return started.model; }

    // Writes the pair straight to disk, creating its folder; the model shows it only after reload.
    // The data reads "data of <name>" and the caption <name>, as the checks below expect.
    void put(ColumnKind column, int slot, const QByteArray &name, quint32 colour = kWhite)
    {
        const ClipPair pair = transfer.slotFiles(column, slot);
        QDir().mkpath(QFileInfo(pair.data).path());
        QVERIFY(fixture::writePair(pair.data, pair.description, name, colour));
    }
    // Both group columns shown, the centre one on library 1 (or the same group).
    void twoGroups(bool sameGroup)
    {
        LibraryState &libraries = started.libraries;
        libraries.twoGroups = true;
        // The centre column shows library 1, or the right column's library when sameGroup, and
        // always the right column's group number, so sameGroup puts one group in both columns.
        libraries.centre.library = sameGroup ? libraries.right.library : 1;
        libraries.centre.libraryFolder = started.context.folders.libraryFolder(libraries.centre.library);
        libraries.centre.group = libraries.right.group;
        QDir().mkpath(libraries.centre.libraryFolder);
        // Read back by every reload of the columns.
        writeLastLibrary(started.context.folders, GroupColumn::Centre, libraries.centre.library);
    }
    void reload()
    {
        // After loadAllColumns, the centre column is filled again as a group only when two groups
        // are shown.
        started.columns->loadAllColumns();
        if (started.libraries.twoGroups)
            fillGroupColumn(started.model, started.libraries, GroupColumn::Centre);
    }
    QString caption(ColumnKind column, int slot) { return started.model.slot(column, slot).caption; }
    QByteArray data(ColumnKind column, int slot)
    {
        return readWholeFile(transfer.slotFiles(column, slot).data);
    }
    // c0..c2 in the clipboard column, g0..g2 in the group column, shown.
    void putThreeEach()
    {
        for (int s = 0; s < 3; ++s) {
            put(ColumnKind::Clipboard, s, "c" + QByteArray::number(s));
            put(ColumnKind::Group, s, "g" + QByteArray::number(s));
        }
        reload();
    }
    // A drag picked up now from the slot (or the whole column, slot -1).
    DragSource drag(DragKind kind, int slot, bool copy)
    {
        DragSource source;
        source.kind = kind;
        source.slot = qint16(slot);
        // Button 2 is a right drag, which copies; 1 moves.
        source.button = copy ? 2 : 1;
        // picked records what the slot, or the whole column for slot -1, held at pick time, so a
        // later drop can find that clip after the column changes.
        source.picked = started.columns->pick(*sourceColumnOf(kind), slot);
        return source;
    }
    QStringList captions(ColumnKind column)
    {
        QStringList names;
        for (int s = 0; s < kSlotsPerColumn; ++s)
            names << caption(column, s);
        // Trailing empty slots are dropped but inner gaps are kept, for example {"g0", "", "g2"}.
        while (!names.isEmpty() && names.last().isEmpty())
            names.removeLast();
        return names;
    }
};


// Leftover staged copies or a transfer note would mean a transfer was cut.
QStringList leftovers(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(".new") || path.endsWith("Transfer.dat"))
            found << path;
    }
    return found;
}

} // namespace

class TestClipTransfer : public QObject
{
    Q_OBJECT
private slots:
    // Every drag kind onto every column that can take a drop, with the slot
    // free or filled and with both group columns on the same group or not.
    void acceptance_data()
    {
        QTest::addColumn<DragKind>("kind");
        QTest::addColumn<ColumnKind>("target");
        QTest::addColumn<bool>("twoGroups");
        QTest::addColumn<bool>("sameGroup");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<Result>("expected");
        using K = DragKind;
        const auto C = ColumnKind::Clipboard, G = ColumnKind::Group, M = ColumnKind::Centre,
                   P4 = ColumnKind::Palette4;
        struct Row {
            const char *name;
            K kind;
            ColumnKind target;
            bool two, same, filled;
            Result expected;
        };
        // For each row, two says whether both group columns show, same whether they show one
        // group, and filled whether target slot 5 already holds a clip.
        const Row rows[] = {
            {"clipboard clip to palette", K::ClipboardClip, M, false, false, false, Result::Done},
            {"clipboard clip to filled palette slot", K::ClipboardClip, M, false, false, true,
             Result::AskOverwrite},
            {"clipboard clip to group", K::ClipboardClip, G, false, false, false, Result::Done},
            {"clipboard clip to filled group slot", K::ClipboardClip, G, false, false, true,
             Result::AskOverwrite},
            {"clipboard clip to second group", K::ClipboardClip, M, true, false, false, Result::Done},
            {"clipboard clip to filled second group slot", K::ClipboardClip, M, true, true, true,
             Result::AskOverwrite},
            {"clipboard clip to palette 4", K::ClipboardClip, P4, false, false, false, Result::Refused},
            {"clipboard clip to clipboard", K::ClipboardClip, C, false, false, false, Result::Refused},
            {"group clip to palette", K::GroupClip, M, false, false, false, Result::Done},
            {"group clip to filled palette slot", K::GroupClip, M, false, false, true, Result::Refused},
            {"group clip within the group", K::GroupClip, G, false, false, false, Result::Done},
            {"group clip to palette 4", K::GroupClip, P4, false, false, false, Result::Done},
            {"group clip to second group", K::GroupClip, M, true, false, false, Result::Done},
            {"group clip to the same group", K::GroupClip, M, true, true, false, Result::Refused},
            {"group clip to clipboard", K::GroupClip, C, false, false, false, Result::Refused},
            {"palette clip to group", K::PaletteClip, G, false, false, false, Result::Done},
            {"palette clip within the palette", K::PaletteClip, M, false, false, false, Result::Done},
            {"palette clip to palette 4", K::PaletteClip, P4, false, false, false, Result::Done},
            {"second group clip to group", K::SecondGroupClip, G, true, false, false, Result::Done},
            {"second group clip to the same group", K::SecondGroupClip, G, true, true, false,
             Result::Refused},
            {"second group clip within it", K::SecondGroupClip, M, true, false, false, Result::Done},
            {"second group clip to palette 4", K::SecondGroupClip, P4, true, false, false, Result::Done},
            {"palette 4 clip to palette", K::Palette4Clip, M, false, false, false, Result::Done},
            {"palette 4 clip to group", K::Palette4Clip, G, false, false, false, Result::Done},
            {"palette 4 clip to second group", K::Palette4Clip, M, true, false, false, Result::Done},
            {"palette 4 clip within palette 4", K::Palette4Clip, P4, false, false, false, Result::Done},
            {"clipboard column to palette", K::ClipboardColumn, M, false, false, false, Result::Done},
            {"clipboard column to group", K::ClipboardColumn, G, false, false, false, Result::Done},
            {"clipboard column to second group", K::ClipboardColumn, M, true, true, false, Result::Done},
            {"clipboard column to palette 4", K::ClipboardColumn, P4, false, false, false, Result::Refused},
            {"group column to palette", K::GroupColumnDrag, M, false, false, false, Result::Done},
            {"group column to palette 4", K::GroupColumnDrag, P4, false, false, false, Result::Done},
            {"group column onto itself", K::GroupColumnDrag, G, false, false, false, Result::Refused},
            {"group column to second group", K::GroupColumnDrag, M, true, false, false, Result::Done},
            {"group column to the same group", K::GroupColumnDrag, M, true, true, false, Result::Refused},
            {"palette column to group", K::PaletteColumn, G, false, false, false, Result::Done},
            {"palette column to palette 4", K::PaletteColumn, P4, false, false, false, Result::Done},
            {"palette column onto itself", K::PaletteColumn, M, false, false, false, Result::Refused},
            {"second group column to group", K::SecondGroupColumn, G, true, false, false, Result::Done},
            {"second group column to the same group", K::SecondGroupColumn, G, true, true, false,
             Result::Refused},
            {"second group column to palette 4", K::SecondGroupColumn, P4, true, false, false, Result::Done},
            {"palette 4 column to palette", K::Palette4Column, M, false, false, false, Result::Done},
            {"palette 4 column to group", K::Palette4Column, G, false, false, false, Result::Done},
            {"palette 4 column to second group", K::Palette4Column, M, true, false, false, Result::Done},
            {"palette 4 column onto itself", K::Palette4Column, P4, false, false, false, Result::Refused},
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.kind << row.target << row.two << row.same << row.filled
                                    << row.expected;
    }

    void acceptance()
    {
        QFETCH(DragKind, kind);
        QFETCH(ColumnKind, target);
        QFETCH(bool, twoGroups);
        QFETCH(bool, sameGroup);
        QFETCH(bool, filled);
        QFETCH(Result, expected);
        QTemporaryDir dir;
        Store store(dir.path());
        if (twoGroups)
            store.twoGroups(sameGroup);
        const ColumnKind source = *sourceColumnOf(kind);
        // The moving clip always starts in slot 0 of its source column; a filled target holds
        // "there" in slot 5.
        store.put(source, 0, "moving");
        if (filled)
            store.put(target, 5, "there");
        store.reload();

        // Always a right drag, so a Done drop must leave the source in place.
        const DragSource dragged = store.drag(kind, 0, true);
        // A single clip lands on slot 5; a whole column goes through dropColumn and names no slot.
        const Result result = isSingleClip(kind) ? store.transfer.dropClip(dragged, target, 5)
                                                 : store.transfer.dropColumn(dragged, target);
        QCOMPARE(result, expected);
        if (expected == Result::Done) {
            // A clip keeps its slot when its column lands on an empty one; the
            // clipboard column fills from the top.
            const int at = isSingleClip(kind) ? 5 : 0;
            QCOMPARE(store.caption(target, at), QStringLiteral("moving"));
            QCOMPARE(store.data(target, at), QByteArray("data of moving"));
        } else if (source != target || !twoGroups) {
            QCOMPARE(store.caption(target, 5), filled ? QStringLiteral("there") : QString());
        }
        QCOMPARE(store.caption(source, 0), QStringLiteral("moving")); // a copy leaves the source
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    void moveClosesTheClipboardGapAndCopyLeavesIt()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        for (int s = 0; s < 5; ++s)
            store.put(ColumnKind::Clipboard, s, "c" + QByteArray::number(s), 0x00C0C0FF);
        store.reload();

        // A right-drag copy of c3 leaves the clipboard whole.
        QCOMPARE(store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 3, true), ColumnKind::Centre, 0),
                 Result::Done);
        QCOMPARE(store.captions(ColumnKind::Clipboard), (QStringList{"c0", "c1", "c2", "c3", "c4"}));

        // Moving c3 closes the gap: c4 moves up to slot 3 with its data, slot 4's file is removed
        // and lastUsedSlot drops from 4 to 3. The copy in the centre keeps c3's colour.
        QCOMPARE(store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 3, false), ColumnKind::Centre, 1),
                 Result::Done);
        QCOMPARE(store.captions(ColumnKind::Centre), (QStringList{"c3", "c3"}));
        QCOMPARE(store.model().slot(ColumnKind::Centre, 1).backColour, 0x00C0C0FFu);
        QCOMPARE(store.captions(ColumnKind::Clipboard), (QStringList{"c0", "c1", "c2", "c4"}));
        QCOMPARE(store.data(ColumnKind::Clipboard, 3), QByteArray("data of c4"));
        QCOMPARE(store.model().lastUsedSlot, 3);
        QVERIFY(!QFile::exists(store.transfer.slotFiles(ColumnKind::Clipboard, 4).data));
        store.reload(); // what is on disk says the same
        QCOMPARE(store.captions(ColumnKind::Clipboard), (QStringList{"c0", "c1", "c2", "c4"}));
    }

    void overwriteKeepsTheSlotsNameAndColour()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.put(ColumnKind::Clipboard, 0, "new content");
        store.put(ColumnKind::Centre, 2, "Keep me", 0x0080FF80);
        store.reload();
        // The centre slot is filled, so the drop only asks; overwrite then does the work.
        QCOMPARE(store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 0, false), ColumnKind::Centre, 2),
                 Result::AskOverwrite);
        QCOMPARE(store.transfer.overwrite(store.drag(DragKind::ClipboardClip, 0, false), ColumnKind::Centre, 2),
                 Result::Done);
        const ClipPair target = store.transfer.slotFiles(ColumnKind::Centre, 2);
        QCOMPARE(readWholeFile(target.data), QByteArray("data of new content"));
        const QByteArray description = readWholeFile(target.description);
        QVERIFY(description.startsWith("text of new content"));
        // The target's tail still holds "Keep me" and its colour, while the head and data are the
        // new clip's.
        QCOMPARE(description.right(50), fixture::descriptionFor("Keep me", 0x0080FF80).right(50));
        QCOMPARE(store.caption(ColumnKind::Centre, 2), QStringLiteral("Keep me"));
        // It was a move, so the clipboard ends empty.
        QVERIFY(store.captions(ColumnKind::Clipboard).isEmpty());
    }

    void overwriteOfAShortDescriptionNamesItUntitled()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.put(ColumnKind::Clipboard, 0, "new");
        const ClipPair target = store.transfer.slotFiles(ColumnKind::Group, 4);
        QDir().mkpath(QFileInfo(target.data).path());
        // A 5-byte description has no 50-byte tail to keep, so the overwrite names the slot
        // "Untitled".
        QVERIFY(replaceFileContent(target.description, "short"));
        store.reload();
        store.model().setSlot(ColumnKind::Group, 4, SlotView{"short", kWhite});
        QCOMPARE(store.transfer.overwrite(store.drag(DragKind::ClipboardClip, 0, true), ColumnKind::Group, 4),
                 Result::Done);
        QCOMPARE(store.caption(ColumnKind::Group, 4), QStringLiteral("Untitled"));
        QCOMPARE(readWholeFile(target.description).right(50), QByteArray("Untitled").leftJustified(50, ' '));
        QCOMPARE(store.captions(ColumnKind::Clipboard), QStringList{"new"}); // a right drag copies
    }

    void columnCopyStopsWhenTheTargetFills()
    {
        for (const bool copy : {true, false}) {
            QTemporaryDir dir;
            Store store(dir.path());
            // 12 clipboard clips go onto a centre column with 25 filled; only the five expected at
            // the end, c0 to c4, fit.
            for (int s = 0; s < 12; ++s)
                store.put(ColumnKind::Clipboard, s, "c" + QByteArray::number(s));
            for (int s = 0; s < 25; ++s)
                store.put(ColumnKind::Centre, s, "p" + QByteArray::number(s));
            store.reload();
            QCOMPARE(store.transfer.dropColumn(store.drag(DragKind::ClipboardColumn, -1, copy), ColumnKind::Centre),
                     Result::Done);
            QStringList palette = store.captions(ColumnKind::Centre);
            QCOMPARE(palette.mid(25), (QStringList{"c0", "c1", "c2", "c3", "c4"}));
            // A copy leaves all 12; a move removes the five placed, so c5 to c11 close up to the
            // top, 7 in all.
            QCOMPARE(store.captions(ColumnKind::Clipboard).size(), copy ? 12 : 7);
            QCOMPARE(store.caption(ColumnKind::Clipboard, 0),
                     copy ? QStringLiteral("c0") : QStringLiteral("c5"));
            // copyStopSlot is back to kNoCopyStop once the drop ends.
            QCOMPARE(store.transfer.copyStopSlot, kNoCopyStop);
            QVERIFY(leftovers(dir.path()).isEmpty());
        }
    }

    void groupOntoPalette4KeepsPlacesOnlyWhenEmpty()
    {
        for (const bool occupied : {false, true}) {
            QTemporaryDir dir;
            Store store(dir.path());
            for (int s : {2, 7, 20})
                store.put(ColumnKind::Group, s, "g" + QByteArray::number(s));
            if (occupied)
                store.put(ColumnKind::Palette4, 0, "first");
            store.reload();
            QCOMPARE(
                store.transfer.dropColumn(store.drag(DragKind::GroupColumnDrag, -1, true), ColumnKind::Palette4),
                Result::Done);
            // Onto an empty Palette4, clips keep slots 2, 7 and 20; with slot 0 taken they pack
            // into 1, 2 and 3 in their order.
            const QList<int> expected = occupied ? QList<int>{1, 2, 3} : QList<int>{2, 7, 20};
            const QByteArrayList names = {"g2", "g7", "g20"};
            for (int i = 0; i < 3; ++i)
                QCOMPARE(store.caption(ColumnKind::Palette4, expected[i]), QString(names[i]));
        }
    }

    void aClipDroppedIntoTheSharedGroupShowsInBothColumns()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        // Both group columns show one group, so a drop on the Group column must also show in
        // Centre.
        store.twoGroups(true);
        store.put(ColumnKind::Clipboard, 0, "shared");
        store.reload();
        QCOMPARE(store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 0, true), ColumnKind::Group, 6),
                 Result::Done);
        QCOMPARE(store.caption(ColumnKind::Centre, 6), QStringLiteral("shared"));
    }

    // Between the pick and the drop a copy scrolls the full clipboard column
    // up: the drop acts on the clip that was picked, where it is now.
    void aClipMovedSincePickingIsActedOnWhereItIsNow_data()
    {
        QTest::addColumn<bool>("toDelete");
        QTest::newRow("onto a palette slot") << false;
        QTest::newRow("onto the delete target") << true;
    }
    void aClipMovedSincePickingIsActedOnWhereItIsNow()
    {
        QFETCH(bool, toDelete);
        QTemporaryDir dir;
        Store store(dir.path());
        for (int s = 0; s < kSlotsPerColumn; ++s)
            store.put(ColumnKind::Clipboard, s, "c" + QByteArray::number(s));
        store.reload();
        // c5 is picked for a move before the column changes.
        const DragSource picked = store.drag(DragKind::ClipboardClip, 5, false);

        const QString clips = store.started.context.folders.clipsFolder;
        // The oldest clip scrolls out: the rest move up one slot.
        removeClipboardSlots(clips, {0});
        store.put(ColumnKind::Clipboard, kSlotsPerColumn - 1, "copied meanwhile");
        store.started.context.changes.report(ClipLocation::clipboard(clips));
        QCOMPARE(store.caption(ColumnKind::Clipboard, 5), QStringLiteral("c6"));

        const Result result = toDelete ? store.transfer.deleteDragged(picked)
                                       : store.transfer.dropClip(picked, ColumnKind::Centre, 0);
        QCOMPARE(result, Result::Done);
        const QStringList left = store.captions(ColumnKind::Clipboard);
        // The clip removed is the picked c5, found where it is now, not c6, which sits in c5's old
        // slot.
        QVERIFY2(!left.contains("c5") && left.contains("c6"), qPrintable(left.join(',')));
        // One clip left the column, so one slot fewer is filled.
        QCOMPARE(left.size(), kSlotsPerColumn - 1);
        if (!toDelete)
            QCOMPARE(store.caption(ColumnKind::Centre, 0), QStringLiteral("c5"));
    }

    // The picked clip was deleted (or its column shows another group) before
    // the drop: nothing is done, and no other clip is touched.
    void aClipGoneSincePickingIsLeftAlone()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.putThreeEach();
        // Both picks are moves of slot 1.
        const DragSource clipboardPick = store.drag(DragKind::ClipboardClip, 1, false);
        const DragSource groupPick = store.drag(DragKind::GroupClip, 1, false);
        const QString clips = store.started.context.folders.clipsFolder;
        // c1 is then removed, and the right group column switched to group 4, so neither pick
        // matches what is shown.
        removeClipboardSlots(clips, {1});
        store.started.context.changes.report(ClipLocation::clipboard(clips));
        store.started.columns->showGroup(GroupColumn::Right, 4);

        QCOMPARE(store.transfer.dropClip(clipboardPick, ColumnKind::Centre, 0), Result::Gone);
        QCOMPARE(store.transfer.deleteDragged(clipboardPick), Result::Gone);
        QCOMPARE(store.transfer.dropClip(groupPick, ColumnKind::Centre, 0), Result::Gone);
        // Nothing else moved: the clipboard keeps c0 and c2 and the centre stays empty.
        QCOMPARE(store.captions(ColumnKind::Clipboard), (QStringList{"c0", "c2"}));
        QVERIFY(store.captions(ColumnKind::Centre).isEmpty());
        store.started.columns->showGroup(GroupColumn::Right, 0);
        // Back on group 0, g1 is still there, so the Gone drop touched no file.
        QCOMPARE(store.captions(ColumnKind::Group), (QStringList{"g0", "g1", "g2"}));
    }

    void deletingClipsAndColumns()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.putThreeEach();
        // Deleting a clipboard clip closes the gap.
        store.transfer.deleteDragged(store.drag(DragKind::ClipboardClip, 0, false));
        QCOMPARE(store.captions(ColumnKind::Clipboard), (QStringList{"c1", "c2"}));
        // A group slot stays empty and its description file is removed.
        store.transfer.deleteDragged(store.drag(DragKind::GroupClip, 1, false));
        QCOMPARE(store.captions(ColumnKind::Group), (QStringList{"g0", "", "g2"}));
        QVERIFY(!QFile::exists(store.transfer.slotFiles(ColumnKind::Group, 1).description));
        // Deleting the whole clipboard column empties it and sets lastUsedSlot to -1.
        store.transfer.deleteDragged(store.drag(DragKind::ClipboardColumn, -1, false));
        QVERIFY(store.captions(ColumnKind::Clipboard).isEmpty());
        QCOMPARE(store.model().lastUsedSlot, -1);
        // What is on disk says the same after a reload.
        store.reload();
        QVERIFY(store.captions(ColumnKind::Clipboard).isEmpty());
        QCOMPARE(store.captions(ColumnKind::Group), (QStringList{"g0", "", "g2"}));
    }

    void aTargetThatCannotBeWrittenKeepsTheSource()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.put(ColumnKind::Clipboard, 0, QByteArray(200, 'x'));
        store.reload();
        // SIGXFSZ is ignored so that passing the size limit makes the write fail instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        full.rlim_cur = 0; // every write that grows a file fails, as on a full disk
        setrlimit(RLIMIT_FSIZE, &full);
        const Result result =
            store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 0, false), ColumnKind::Centre, 0);
        // The limit is restored before any check, so a failing check cannot leave it in place for
        // later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(result, Result::Failed);
        // failedFolder is expected to be the cleaned clips folder path.
        QCOMPARE(store.transfer.failedFolder, QDir::cleanPath(store.started.context.folders.clipsFolder));
        QCOMPARE(store.captions(ColumnKind::Clipboard).size(), 1);
        // The source's data file is still there after the failed move.
        QVERIFY(QFile::exists(store.transfer.slotFiles(ColumnKind::Clipboard, 0).data));
        QVERIFY(store.captions(ColumnKind::Centre).isEmpty());
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    // The journal cannot be written: the move does not happen, and neither
    // the column nor the folder keeps a trace of it.
    void aMoveWhoseJournalCannotBeWrittenLeavesNoTrace()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.put(ColumnKind::Clipboard, 0, "c0");
        store.reload();
        // A folder at the Transfer.dat path makes the note impossible to write.
        QVERIFY(QDir().mkpath(store.started.context.folders.dataFolder + "Transfer.dat"));
        const Result result =
            store.transfer.dropClip(store.drag(DragKind::ClipboardClip, 0, false), ColumnKind::Centre, 0);
        QCOMPARE(result, Result::Failed);
        QVERIFY(store.captions(ColumnKind::Centre).isEmpty());
        QCOMPARE(store.captions(ColumnKind::Clipboard), QStringList{"c0"});
        // On failure the message lists every leftover found.
        QVERIFY2(leftovers(dir.path()).isEmpty(), qPrintable(leftovers(dir.path()).join(' ')));
    }

    void anInterruptedNoteNeverReachesOutsideTheDataFolder()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        const QString outside = dir.filePath("outside.txt");
        QVERIFY(replaceFileContent(outside, "mine"));
        const QString data = store.started.context.folders.dataFolder;
        // A library folder that is a link to a folder of the user's files:
        // the note's text stays inside, the file it names does not.
        QTemporaryDir decoys;
        QVERIFY(replaceFileContent(decoys.filePath("letter.txt"), "user's letter"));
        QVERIFY(replaceFileContent(decoys.filePath("notes.txt"), "user's notes"));
        QVERIFY(QFile::link(decoys.path(), data + "Lib7"));
        QVERIFY(QDir().mkpath(data + "Lib8"));
        QVERIFY(replaceFileContent(data + "Lib8/Group0.0", "clip"));
        // Each line is a tab-separated step: D with one path, R with a source and a target. Every
        // step here reaches outside the data folder, through .., an absolute path or the Lib7
        // link.
        QVERIFY(replaceFileContent(data + "Transfer.dat", "D\t../outside.txt\nD\t" + outside.toUtf8() +
                                                              "\nD\tLib7/letter.txt\nR\tLib8/Group0.0\tLib7/notes.txt"
                                                              "\nR\tLib7/notes.txt\tLib8/Group0.1\n"));
        // None of the steps is carried out, yet the note is still removed.
        finishInterruptedFileSteps(data);
        QCOMPARE(readWholeFile(outside), QByteArray("mine"));
        QCOMPARE(readWholeFile(decoys.filePath("letter.txt")), QByteArray("user's letter"));
        QCOMPARE(readWholeFile(decoys.filePath("notes.txt")), QByteArray("user's notes"));
        QCOMPARE(readWholeFile(data + "Lib8/Group0.0"), QByteArray("clip"));
        // The rename out of the linked Lib7 into Lib8 is not done either.
        QVERIFY(!QFile::exists(data + "Lib8/Group0.1"));
        QVERIFY(!QFile::exists(data + "Transfer.dat"));
    }

    // A start after a power cut finishes a transfer's note only with copies
    // of the size it gave them: one that came back shorter (not yet written
    // out) gives the whole transfer up, and no source is removed. A note of
    // an earlier version, without sizes, is finished as before.
    void anInterruptedNoteGivesUpCopiesCutShort_data()
    {
        QTest::addColumn<QByteArray>("dataSize");
        QTest::addColumn<bool>("finished");
        // A size follows each R line: 9 is the length of "clip data" and 60 of the description, so
        // the copies are whole. 4096 is more than the staged copy holds, so it counts as cut
        // short.
        QTest::newRow("whole copies") << QByteArray("\t9") << true;
        QTest::newRow("data cut short") << QByteArray("\t4096") << false;
        QTest::newRow("note without sizes") << QByteArray() << true;
    }
    void anInterruptedNoteGivesUpCopiesCutShort()
    {
        QFETCH(QByteArray, dataSize);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        Store store(dir.path());
        const QString data = store.started.context.folders.dataFolder;
        QVERIFY(QDir().mkpath(data + "Lib0"));
        QVERIFY(replaceFileContent(data + "Lib0/Group0.0.new", "clip data"));
        QVERIFY(replaceFileContent(data + "Lib0/Thumb0.0.new", QByteArray(60, 't')));
        QVERIFY(replaceFileContent(data + "Clips/Clip0.img", "clip data"));
        QVERIFY(replaceFileContent(data + "Clips/Clip0.tmb", QByteArray(60, 't')));
        // The description size is given only when the data size is, so the third row is a note
        // with no sizes at all.
        const QByteArray descriptionSize = dataSize.isEmpty() ? QByteArray() : QByteArray("\t60");
        QVERIFY(replaceFileContent(data + "Transfer.dat",
                                   "R\tLib0/Group0.0.new\tLib0/Group0.0" + dataSize +
                                       "\nR\tLib0/Thumb0.0.new\tLib0/Thumb0.0" + descriptionSize +
                                       "\nD\tClips/Clip0.img\nD\tClips/Clip0.tmb\n"));
        finishInterruptedFileSteps(data);
        // Finished: the renames are done and the D sources removed. Given up: the sources are
        // kept. In both cases the staged copies and the note are gone.
        QCOMPARE(QFile::exists(data + "Lib0/Group0.0"), finished);
        QCOMPARE(QFile::exists(data + "Lib0/Thumb0.0"), finished);
        QCOMPARE(QFile::exists(data + "Clips/Clip0.img"), !finished);
        QCOMPARE(QFile::exists(data + "Clips/Clip0.tmb"), !finished);
        QVERIFY(!QFile::exists(data + "Lib0/Group0.0.new"));
        QVERIFY(!QFile::exists(data + "Lib0/Thumb0.0.new"));
        QVERIFY(!QFile::exists(data + "Transfer.dat"));
    }
};

QTEST_GUILESS_MAIN(TestClipTransfer)
#include "tst_cliptransfer.moc"
