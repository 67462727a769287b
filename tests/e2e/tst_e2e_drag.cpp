/*
 * End-to-end tests that start the program on an X display with a prepared folder of text clips,
 * drive it with real mouse drags and keystrokes, and then check the lines it prints and the clip
 * files it leaves behind. Screen points come from twip layout constants converted by px. Clips are
 * written as a Clip<n>.img snapshot plus a Clip<n>.tmb description, and a slot's name is read back
 * from that description. Each test takes a mark of the program's output before acting and waits
 * only for lines after it, so lines from an earlier step never satisfy a later wait.
 */
#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QTest>

using namespace e2e;
using rovan::px;

namespace {

// Places in the main window, in twips.
constexpr int kSlotTop = 432, kSlotPitch = 252;
constexpr int kClipboardSlotX = 36 + 252 + 1158, kPaletteSlotX = 2736 + 36 + 1284;
QPoint clipboardSlot(int slot)
{
    // Slot s lies kSlotPitch twips below slot s-1, with the point 120 twips below the slot's top;
    // slot 1 gives 432 + 252 + 120 = 804 twips before px converts it.
    return {px(kClipboardSlotX), px(kSlotTop + kSlotPitch * slot + 120)};
}
QPoint paletteSlot(int slot)
{
    return {px(kPaletteSlotX), px(kSlotTop + kSlotPitch * slot + 120)};
}
const QPoint kClipboardHeader(px(1356), px(36 + 168));
const QPoint kDeleteTarget(px(8256 + 1824), px(5400 + 1344));
const QPoint kBulkLastSpacing(px(8256 + 1824), px(1650 + 1842 + 921));
const QPoint kBulkChoosingSpacing(px(8256 + 1824), px(1650 + 921));

QString clipsFile(const ProgramFolder &folder, const QString &name)
{
    return folder.file("Data/Clips/" + name);
}

// Data/Clips is created first, because the writers do not create the folder themselves.
void putTextClips(const ProgramFolder &folder, const QStringList &texts)
{
    QDir().mkpath(folder.file("Data/Clips"));
    for (int s = 0; s < texts.size(); ++s) {
        rovan::SnapshotWriter writer(clipsFile(folder, QStringLiteral("Clip%1.img").arg(s)));
        // Stores the text as UTF-8 followed by a terminating NUL byte.
        writer.appendRecord(rovan::kFormatText, QString(), texts[s].toUtf8() + '\0');
        QVERIFY(writer.finish(1));
        QVERIFY(
            rovan::writeTextDescription(clipsFile(folder, QStringLiteral("Clip%1.tmb").arg(s)), texts[s]));
    }
}

// Returns an empty string when no description tail can be read, so a missing file never matches an
// expected name.
QString slotName(const QString &description)
{
    const auto tail = rovan::readDescriptionTail(description);
    return tail ? tail->name : QString();
}

} // namespace

class TestE2eDrag : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void leftDragMovesRightDragCopiesDeleteRemoves()
    {
        ProgramFolder folder;
        putTextClips(folder, {"first", "second", "third"});
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");

        int mark = program.mark();
        // Button 1 is the left button, which moves the clip; the drag to slot 6 below uses button
        // 3, the right one, which copies.
        QVERIFY(dragWithMouse(program, window, clipboardSlot(1), paletteSlot(4), 1));
        QVERIFY(!program.waitForLine("dropped", mark).isEmpty());
        QCOMPARE(slotName(clipsFile(folder, "0Pal4.tmb")), QStringLiteral("second"));
        // Moving slot 1 away shifts the later clips up, so Clip1 now holds "third" and there is no
        // Clip2 any more.
        QCOMPARE(slotName(clipsFile(folder, "Clip1.tmb")), QStringLiteral("third")); // the gap closed
        QVERIFY(!QFile::exists(clipsFile(folder, "Clip2.img")));

        mark = program.mark();
        QVERIFY(dragWithMouse(program, window, clipboardSlot(0), paletteSlot(6), 3));
        QVERIFY(!program.waitForLine("dropped", mark).isEmpty());
        QCOMPARE(slotName(clipsFile(folder, "0Pal6.tmb")), QStringLiteral("first"));
        QCOMPARE(slotName(clipsFile(folder, "Clip0.tmb")), QStringLiteral("first")); // a copy stays

        mark = program.mark();
        // The delete target removes both files of palette slot 4 and leaves slot 6 alone.
        QVERIFY(dragWithMouse(program, window, paletteSlot(4), kDeleteTarget, 1));
        QVERIFY(!program.waitForLine("dropped", mark).isEmpty());
        QVERIFY(!QFile::exists(clipsFile(folder, "0Pal4.tmb")));
        QVERIFY(!QFile::exists(clipsFile(folder, "0Pal4.img")));
        QVERIFY(QFile::exists(clipsFile(folder, "0Pal6.img")));
    }

    // Another application copies while a clip of a full clipboard column is
    // dragged: the new clip waits, and the drop acts on the dragged clip.
    void aCopyDuringADragActsOnTheDraggedClip_data()
    {
        QTest::addColumn<bool>("toDelete");
        QTest::newRow("onto a palette slot") << false;
        QTest::newRow("onto the delete target") << true;
    }
    void aCopyDuringADragActsOnTheDraggedClip()
    {
        QFETCH(bool, toDelete);
        ProgramFolder folder;
        QStringList texts;
        // Every slot of the column is filled, so a new capture has no free slot while the drag is
        // still going on.
        for (int s = 0; s < rovan::kSlotsPerColumn; ++s)
            texts << QStringLiteral("clip %1").arg(s);
        putTextClips(folder, texts);
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");
        QVERIFY(!program.waitForLine("ready", 0).isEmpty());

        const int mark = program.mark();
        bool heldBack = false;
        // The lambda runs in the middle of the drag: xclip copies, and the program has to log that
        // it holds the new clip back.
        QVERIFY(dragWithMouse(program, window, clipboardSlot(5), toDelete ? kDeleteTarget : paletteSlot(0), 1,
                              [&] {
                                  copyWithXclip("UTF8_STRING", "copied meanwhile");
                                  heldBack = !program.waitForLine("held back", mark).isEmpty();
                              }));
        QVERIFY2(heldBack, qPrintable(program.lines().join('\n')));
        QVERIFY(!program.waitForLine("dropped", mark).isEmpty());
        QVERIFY(!program.waitForLine("captured", mark).isEmpty());

        QStringList names;
        for (int s = 0; s < rovan::kSlotsPerColumn; ++s)
            names << slotName(clipsFile(folder, QStringLiteral("Clip%1.tmb").arg(s)));
        // The dragged clip 5 has left the column and clip 6 has moved up, while the held-back copy
        // is captured after the drop and lands in the last slot.
        QVERIFY2(!names.contains("clip 5"), qPrintable(names.join(',')));
        QVERIFY(names.contains("clip 6"));
        QCOMPARE(names.last(), QStringLiteral("copied meanwhile"));
        if (!toDelete)
            QCOMPARE(slotName(clipsFile(folder, "0Pal0.tmb")), QStringLiteral("clip 5"));
    }

    void bulkPasteTypesTheColumnWithItsSpacing()
    {
        ProgramFolder folder;
        putTextClips(folder, {"one", "two", "three"});
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY(window);
        const std::unique_ptr<PasteTarget> recorded = startRecordedTarget(program, folder);
        QVERIFY(recorded);
        PasteTarget &target = *recorded;

        // Back to the main window, which stays out of the target's way; the
        // target stays the window the user worked in.
        QVERIFY(activate(window));
        const int mark = program.mark();
        QVERIFY(dragWithMouse(program, window, kClipboardHeader, kBulkLastSpacing, 1));
        // The whole paste has 20 s to finish; on failure the full log is printed to show where it
        // stopped.
        if (program.waitForLine("bulk pasted 0", mark, 20000).isEmpty()) {
            qWarning() << program.lines();
            QFAIL("the bulk paste did not finish");
        }
        // The drop targets went before the paste began: they would stand
        // over the spacing window and the window pasted into.
        QVERIFY(!program.waitForLine("bulk start", mark, 0).isEmpty());
        // A timeout of 0 checks only the lines already logged, so the drop panels must not have
        // been up when the paste started.
        QVERIFY(program.waitForLine("bulk start, drop panels up", mark, 0).isEmpty());
        // With the last spacing chosen, each clip is followed by an empty line, giving
        // "one\n\ntwo\n\nthree\n\n".
        const bool arrived =
            waitUntil([&] { return target.value("field1") == "one\n\ntwo\n\nthree\n\n"; }, 8000);
        QVERIFY2(arrived, qPrintable(target.value("field1")));
        // A bulk paste leaves the column as it was.
        QCOMPARE(slotName(clipsFile(folder, "Clip2.tmb")), QStringLiteral("three"));
    }

    void recordedSpacingSurvivesARestart()
    {
        ProgramFolder folder;
        putTextClips(folder, {"a"});
        QByteArray saved;
        {
            RunningProgram program(folder);
            const quint64 window = program.waitForWindow();
            QVERIFY(window);
            const int mark = program.mark();
            QVERIFY(dragWithMouse(program, window, kClipboardHeader, kBulkChoosingSpacing, 1));
            QList<quint64> form;
            QVERIFY2(waitUntil([&] { return !(form = findWindows("^ Rovan Clipboard$")).isEmpty(); }, 8000),
                     "the spacing window did not open");
            QVERIFY(waitUntil([&] { return activeWindow() == form.first(); }, 5000));
            // The button is hit by its layout position in twips, measured from the form's own
            // window.
            clickAt(form.first(), px(120 + 1260), px(1140 + 187)); // "Record New Keystrokes"
            run("xdotool", {"key", "Tab"});
            run("xdotool", {"key", "Tab"});
            // Escape leaves the window; what was recorded is kept all the same.
            run("xdotool", {"key", "Escape"});
            QVERIFY(!program.waitForLine("bulk cancelled", mark).isEmpty());
            saved = rovan::readWholeFile(folder.file("Bulk.dat"));
            // The two Tab presses must be stored in recorded form in Bulk.dat.
            QVERIFY2(saved.contains("{TAB}{TAB}"), saved.constData());
        }
        // The window was worked with, so the program now starts minimized.
        RunningProgram again(folder);
        // Waits for the "ready" line instead of a window, because the program starts minimized,
        // and allows it 15 s.
        QVERIFY(!again.waitForLine(QStringLiteral("ready"), 0, 15000).isEmpty());
        // The restart must leave Bulk.dat byte for byte as it was.
        QCOMPARE(rovan::readWholeFile(folder.file("Bulk.dat")), saved);
    }
};

QTEST_GUILESS_MAIN(TestE2eDrag)
#include "tst_e2e_drag.moc"
