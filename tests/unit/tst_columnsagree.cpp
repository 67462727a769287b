/*
 * Runs a seeded random sequence of clip operations on a started store that shows two group
 * columns. Captures go through a fake clipboard host and a capture poller; drags, deletes, editor
 * saves, group moves and library deletion go through the program's own code. Run keeps a count of
 * how many copies of each token should be on disk, and each step adjusts that count around its
 * call. After each step the test checks every column's captions against the description files. It
 * then checks the disk's token counts against the expected ones, allowing any extras a column copy
 * may add, and resets the expectation to what the disk now holds.
 */
#include "FakeCaptureHost.h"
#include "StartedStore.h"
#include "editor/ClipEditorSession.h"
#include "library/ChooserActions.h"
#include "library/LibraryDeletion.h"
#include "mainwindow/ClipTransfer.h"
#include "platform/QtImageLibrary.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Random runs of what a user does to the clips (captures, drags that move,
// copy, overwrite and delete, editor saves, group moves, library and group
// changes, library deletion) over two group columns that often show the same
// group. After every step each column shows what the disk holds, and every
// clip is where it was or went where the step sent it: none appears twice or
// vanishes unless the step copied or deleted it.
namespace {

// Steps only show, move to or delete libraries and groups below these bounds, and onDisk counts
// clips only within them.
constexpr int kLibrariesUsed = 2;
constexpr int kGroupsUsed = 4;
constexpr int kSteps = 700;

// The order matters: pick(4) indexes all four kinds, while editorSave's 1 + pick(3) skips
// Clipboard at index 0.
const ColumnKind kColumns[] = {ColumnKind::Clipboard, ColumnKind::Group, ColumnKind::Centre, ColumnKind::Palette4};

using Tokens = QMap<QByteArray, int>;

// The text a clip data file holds, which names the clip in these runs.
QByteArray tokenOf(const QString &dataPath)
{
    const QByteArray text = readTextForEditing(dataPath);
    // Captured tokens are written with a trailing NUL, so cutting at the first NUL yields the bare
    // token; text without a NUL is returned whole.
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

// Members are built in declaration order, so dir exists before the store is created inside it, and
// the store exists before transfer takes references to its context and columns.
struct Run {
    QTemporaryDir dir;
    StartedStore store{dir.path()};
    FakeHost host;
    std::unique_ptr<CapturePoller> poller;
    ClipTransfer transfer{store.context, *store.columns};
    QRandomGenerator random;
    // Expected number of on-disk copies of each token, replaced by the disk's actual counts after
    // every checked step.
    Tokens expected;
    // Counter behind freshToken, so every captured or saved clip gets a token that no earlier step
    // used.
    int nextToken = 0;
    // Name of the current step, placed in failure messages.
    QString step;

    explicit Run(quint32 seed) : random(seed)
    {
        store.fake.platform->images = std::make_unique<QtImageLibrary>();
        store.context.settings.record().noReminder = 1;
        // The poller is built only after the image library and settings above are set, and it uses
        // that same context and platform.
        poller = std::make_unique<CapturePoller>(store.context, store.model, *store.fake.platform, host);
        // Both group columns are shown from the start; the default case of oneStep can toggle this
        // later.
        store.columns->setTwoGroups(true);
    }

    // Uniform in 0 to count-1.
    int pick(int count) { return int(random.bounded(count)); }
    QByteArray freshToken() { return "clip " + QByteArray::number(nextToken++); }
    ColumnState &columns() { return *store.columns; }

    // Resolves the data and description paths of a slot, passing the current palette for palette
    // columns.
    ClipPair files(ColumnKind kind, int slot) const
    {
        return slotClipFiles(kind, slot, store.context.folders, store.libraries,
                             store.context.settings.record().currentPalette);
    }
    QByteArray tokenAt(ColumnKind kind, int slot) const { return tokenOf(files(kind, slot).data); }
    // A slot counts as filled when the model shows a caption for it; this reads the model, not the
    // disk.
    bool filled(ColumnKind kind, int slot) const { return !store.model.slot(kind, slot).caption.isEmpty(); }

    // Every clip in the store, by its token.
    Tokens onDisk() const
    {
        Tokens tokens;
        // Only a slot whose description file exists is counted, so a data file left without its
        // description adds nothing.
        const auto add = [&tokens](const QString &data, const QString &description) {
            if (QFile::exists(description))
                ++tokens[tokenOf(data)];
        };
        const QString clips = store.context.folders.clipsFolder;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            add(clips + ClipFiles::clipboardData(s), clips + ClipFiles::clipboardDescription(s));
            // Palette digits 0, 1, 2 and kPalette4Digit are all counted, whichever palette is
            // current.
            for (int digit : {0, 1, 2, kPalette4Digit})
                add(clips + ClipFiles::paletteData(digit, s), clips + ClipFiles::paletteDescription(digit, s));
            for (int library = 0; library < kLibrariesUsed; ++library) {
                const QString folder = store.context.folders.libraryFolder(library);
                for (int g = 0; g < kGroupsUsed; ++g)
                    add(folder + ClipFiles::groupData(g, s), folder + ClipFiles::groupDescription(g, s));
            }
        }
        return tokens;
    }

    // What a column shows, slot by slot, against what the disk holds there.
    QString columnDisagreement() const
    {
        const QString clips = store.context.folders.clipsFolder;
        // The clipboard column's length is checked first, because the loop below expects slots
        // past lastUsedSlot to show nothing.
        if (store.model.lastUsedSlot != findLastUsedSlot(clips))
            return QStringLiteral("the clipboard column's last slot is %1, the disk's %2")
                .arg(store.model.lastUsedSlot)
                .arg(findLastUsedSlot(clips));
        for (const ColumnKind kind : kColumns) {
            for (int s = 0; s < kSlotsPerColumn; ++s) {
                // Clipboard slots beyond lastUsedSlot must show an empty caption, whatever files
                // lie on disk there.
                const bool beyondClipboard = kind == ColumnKind::Clipboard && s > store.model.lastUsedSlot;
                const QString onDisk = beyondClipboard ? QString() : readSlot(files(kind, s).description).caption;
                const QString shown = store.model.slot(kind, s).caption;
                if (shown != onDisk)
                    return QStringLiteral("column %1 slot %2 shows \"%3\", the disk holds \"%4\"")
                        .arg(int(kind))
                        .arg(s)
                        .arg(shown, onDisk);
            }
        }
        return {};
    }

    DragSource dragOf(ColumnKind kind, int slot, bool copy) const
    {
        DragSource drag;
        // Button 2 marks a copy and button 1 a move; a negative slot makes a whole-column drag,
        // and both drag kinds depend on whether two groups are shown.
        drag.button = copy ? 2 : 1;
        drag.kind = slot < 0 ? columnDragKind(kind, store.libraries.twoGroups)
                             : clipDragKind(kind, store.libraries.twoGroups);
        drag.slot = qint16(slot);
        drag.picked = store.columns->pick(kind, slot);
        return drag;
    }

    std::optional<int> filledSlotOf(ColumnKind kind)
    {
        QList<int> candidates;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            // Clipboard slots past lastUsedSlot are never offered, since the column must show them
            // empty even when files remain there.
            if (filled(kind, s) && (kind != ColumnKind::Clipboard || s <= store.model.lastUsedSlot))
                candidates.append(s);
        }
        // With nothing filled the caller skips the step entirely.
        if (candidates.isEmpty())
            return std::nullopt;
        return candidates.at(pick(int(candidates.size())));
    }

    void capture()
    {
        const QByteArray token = freshToken();
        step = "capture " + token;
        // When the clipboard column is full, the test expects a capture to drop the clip in slot
        // 0, so that token loses one copy; it is read before the poller changes anything.
        if (store.model.lastUsedSlot == kSlotsPerColumn - 1)
            --expected[tokenAt(ColumnKind::Clipboard, 0)];
        // The token is written with a trailing NUL, which tokenOf cuts off again.
        store.fake.clipboard->copy({{kFormatText, {}, token + '\0'}});
        poller->tick();
        ++expected[token];
    }

    void dragClip()
    {
        const ColumnKind from = kColumns[pick(4)];
        const std::optional<int> slot = filledSlotOf(from);
        if (!slot)
            return;
        const ColumnKind to = kColumns[pick(4)];
        const int target = pick(kSlotsPerColumn);
        const bool copy = pick(2) == 0;
        step = QStringLiteral("drag %1.%2 to %3.%4%5").arg(int(from)).arg(*slot).arg(int(to)).arg(target).arg(copy ? " copying" : "");
        // Both tokens are read before the drop, since afterwards the slots may hold other clips.
        const QByteArray moved = tokenAt(from, *slot);
        const QByteArray replaced = tokenAt(to, target);
        const DragSource drag = dragOf(from, *slot, copy);
        ClipTransfer::Result result = transfer.dropClip(drag, to, target);
        bool overwritten = false;
        // Half of the overwrite questions are answered yes; a no leaves the result not Done, and
        // the step then expects no change.
        if (result == ClipTransfer::Result::AskOverwrite && pick(2) == 0) {
            result = transfer.overwrite(drag, to, target);
            overwritten = true;
        }
        if (result != ClipTransfer::Result::Done)
            return;
        // Worked cases: a plain move changes no count; a plain copy adds one of moved; an
        // overwriting copy removes one of replaced and adds one of moved; an overwriting move
        // removes one of replaced while moved's +1 and -1 cancel.
        if (overwritten)
            --expected[replaced];
        if (copy || overwritten)
            ++expected[moved];
        if (overwritten && !copy)
            --expected[moved];
    }

    void deleteClip()
    {
        const ColumnKind from = kColumns[pick(4)];
        const std::optional<int> slot = filledSlotOf(from);
        if (!slot)
            return;
        step = QStringLiteral("delete %1.%2").arg(int(from)).arg(*slot);
        // Counted before the call, while the slot still names the clip.
        --expected[tokenAt(from, *slot)];
        // A failing QCOMPARE here only returns from this helper; the test loop notices it through
        // QTest::currentTestFailed.
        QCOMPARE(transfer.deleteDragged(dragOf(from, *slot, false)), ClipTransfer::Result::Done);
    }

    // A column dropped on a column: a move keeps every clip; a copy adds
    // each clip of the source column at most once.
    void dragColumn(Tokens &allowedExtra)
    {
        const ColumnKind from = kColumns[pick(4)];
        const ColumnKind to = kColumns[pick(4)];
        const bool copy = pick(2) == 0;
        step = QStringLiteral("drag column %1 to %2%3").arg(int(from)).arg(int(to)).arg(copy ? " copying" : "");
        // A copy may add each shown source clip once, so it raises allowedExtra instead of
        // expected; a move changes neither, and dropColumn's result is not checked.
        if (copy) {
            for (int s = 0; s < kSlotsPerColumn; ++s) {
                if (filled(from, s) && (from != ColumnKind::Clipboard || s <= store.model.lastUsedSlot))
                    ++allowedExtra[tokenAt(from, s)];
            }
        }
        transfer.dropColumn(dragOf(from, -1, copy), to);
    }

    void editorSave()
    {
        // 1 + pick(3) picks Group, Centre or Palette4, never Clipboard.
        const ColumnKind kind = kColumns[1 + pick(3)];
        const int slot = pick(kSlotsPerColumn);
        const QByteArray token = freshToken();
        step = QStringLiteral("editor save %1.%2 as %3").arg(int(kind)).arg(slot).arg(QString::fromLatin1(token));
        // An empty slot has no old token to remove afterwards.
        const QByteArray old = filled(kind, slot) ? tokenAt(kind, slot) : QByteArray();
        ClipEditorSession session(kind, slot, files(kind, slot));
        const LoadedClip loaded = session.load(*store.fake.platform->images);
        // Picture clips are skipped and expected stays as it was.
        if (loaded.picture)
            return;
        session.setLoadedText(loaded.text);
        // A failed save leaves expected untouched.
        if (!session.save({QString::fromLatin1(token), -1, QString::fromLatin1(token)},
                          store.context.folders.dataFolder))
            return;
        // What the editor's launcher does after a save.
        store.context.changes.report(columns().location(kind));
        if (!old.isEmpty())
            --expected[old];
        ++expected[token];
    }

    void moveGroup()
    {
        const ChooserMode mode = pick(2) == 0 ? ChooserMode::RightGroup : ChooserMode::CentreGroup;
        ChooserActions actions(mode, store.context, columns());
        const GroupColumnState &own = mode == ChooserMode::RightGroup ? store.libraries.right : store.libraries.centre;
        QList<int> empty;
        for (int g = 0; g < kGroupsUsed; ++g) {
            // Only groups below kGroupsUsed that are unused in this column's library can be
            // targets.
            if (!groupInUse(own.libraryFolder, g))
                empty.append(g);
        }
        // Skips the step when no group is free or the column's own group is empty, since there is
        // nothing to move.
        if (empty.isEmpty() || !groupInUse(own.libraryFolder, own.group))
            return;
        const int target = empty.at(pick(int(empty.size())));
        step = QStringLiteral("move group %1 to %2").arg(own.group).arg(target);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        // arrange must succeed; a group move keeps every clip, so expected is not changed.
        QVERIFY(actions.arrange(state, own.group, target));
    }

    void deleteOneLibrary()
    {
        const GroupColumn column = pick(2) == 0 ? GroupColumn::Right : GroupColumn::Centre;
        const QString folder = store.libraries.column(column).libraryFolder;
        step = "delete library " + folder;
        // Every clip in this library's counted groups is expected to vanish; the counts are taken
        // before deleteLibrary removes the files.
        for (int g = 0; g < kGroupsUsed; ++g) {
            for (int s = 0; s < kSlotsPerColumn; ++s) {
                if (QFile::exists(folder + ClipFiles::groupDescription(g, s)))
                    --expected[tokenOf(folder + ClipFiles::groupData(g, s))];
            }
        }
        deleteLibrary(store.context, columns(), column);
    }

    void oneStep(Tokens &allowedExtra)
    {
        // Chosen on every step, but only the show-library and show-group cases use it.
        const GroupColumn column = pick(2) == 0 ? GroupColumn::Right : GroupColumn::Centre;
        // Out of 20: capture and clip drag 4 each, show group 3, clip delete, editor save and show
        // library 2 each, and column drag, group move and the default 1 each; the default deletes
        // a library one time in four and otherwise toggles two groups.
        switch (pick(20)) {
        case 0: case 1: case 2: case 3: capture(); break;
        case 4: case 5: case 6: case 7: dragClip(); break;
        case 8: case 9: deleteClip(); break;
        case 10: dragColumn(allowedExtra); break;
        case 11: case 12: editorSave(); break;
        case 13: moveGroup(); break;
        case 14: case 15:
            step = "show library";
            columns().showLibrary(column, pick(kLibrariesUsed));
            break;
        case 16: case 17: case 18:
            step = "show group";
            columns().showGroup(column, pick(kGroupsUsed));
            break;
        default:
            if (pick(4) == 0) {
                deleteOneLibrary();
            } else {
                step = "two groups";
                columns().setTwoGroups(!store.libraries.twoGroups);
            }
            break;
        }
    }
};

} // namespace

class TestColumnsAgree : public QObject
{
    Q_OBJECT
private slots:
    void columnsShowTheDiskAndNoClipIsLost_data()
    {
        // Fixed seeds make each row replay the same sequence of steps on every run.
        QTest::addColumn<quint32>("seed");
        const QList<quint32> seeds = {1, 2, 3};
        for (quint32 seed : seeds)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void columnsShowTheDiskAndNoClipIsLost()
    {
        QFETCH(quint32, seed);
        Run run(seed);
        for (int i = 0; i < kSteps; ++i) {
            // Extras are allowed for a single step, so the map starts empty each time.
            Tokens allowedExtra;
            run.oneStep(allowedExtra);
            // Helper checks only return from the helper, so a failure inside a step is caught here
            // before any further check.
            if (QTest::currentTestFailed())
                return;
            const QString disagreement = run.columnDisagreement();
            QVERIFY2(disagreement.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(i).arg(run.step, disagreement)));

            const Tokens now = run.onDisk();
            QStringList wrong;
            // Keys from both maps are checked, so a token missing on one side counts as zero
            // there; a token in both maps is simply checked twice.
            for (const QByteArray &token : now.keys() + run.expected.keys()) {
                const int have = now.value(token);
                const int want = run.expected.value(token);
                // Example: expected 1 with 1 extra allowed by a column copy; 1 or 2 on disk
                // passes, while 0 or 3 fails.
                if (have < want || have > want + allowedExtra.value(token))
                    wrong << QStringLiteral("%1: %2 on disk, %3 expected").arg(QString::fromLatin1(token)).arg(have).arg(want);
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(i).arg(run.step, wrong.join("; "))));
            // The expectation follows the disk, so extras accepted at this step are required at
            // the next one.
            run.expected = now;
            run.expected.removeIf([](const auto &entry) { return entry.value() == 0; });
        }
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestColumnsAgree)
#include "tst_columnsagree.moc"
