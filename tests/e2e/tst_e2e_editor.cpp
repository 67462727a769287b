/*
 * Checks end to end that text changed in the clip editor replaces the stored clip and is what a
 * later paste delivers. It builds a program folder holding one clip with a text record and an HTML
 * record, then starts the program. It right-clicks the slot to open the editor, retypes the text
 * and saves. It then checks the stored bytes and left-clicks the slot to paste into a target
 * window. Each wait on the program's report starts from a mark taken just before the click, so
 * earlier lines cannot satisfy it.
 */
#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "platform/HtmlEnvelope.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QTest>

using namespace e2e;
using namespace rovan;

namespace {

// Centre of a clipboard-column slot, right of its pasting key.
QPoint slotCentre(int slot)
{
    // Both coordinates are in twips converted by px: x is fixed, and y moves 252 per slot with 120
    // to reach the middle, so slot 0 is px(552) and slot 2 is px(1056).
    return {px(36 + 252 + 1158), px(432 + 252 * slot + 120)};
}

// Places in the editor window, in its pixels: inside the text box, and the Save button.
const QPoint kInTextBox(px(30 + 3000), px(30 + 1000));
const QPoint kSaveButton(px(7440 + 615), px(2385 + 157));

// Moving the pointer and clicking go in one xdotool command, so nothing can move the pointer
// between them; button 1 is the left button and 3 the right.
void clickSlot(quint64 window, int slot, int button)
{
    const QPoint at = slotCentre(slot);
    run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(window), QString::number(at.x()),
                                    QString::number(at.y()), "click", QString::number(button)});
}

} // namespace

class TestE2eEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void editedTextIsWhatPastes()
    {
        ProgramFolder folder;
        const QString data = folder.file("Data/Clips/Clip0.img");
        QDir().mkpath(folder.file("Data/Clips"));
        SnapshotWriter writer(data);
        // The explicit size of 12 keeps the terminating NUL after the 11 characters of text.
        writer.appendRecord(kFormatText, {}, QByteArray("Hello paste\0", 12));
        writer.appendRecord(0xC001, "HTML Format", wrapHtml("<b>Hello paste</b>"));
        QVERIFY(writer.finish(2));
        QVERIFY(appendTail(data, {}));
        QVERIFY(writeTextDescription(folder.file("Data/Clips/Clip0.tmb"), QStringLiteral("Hello paste")));

        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY2(main, "the main window did not appear");

        // Lines the program writes before this mark are ignored by waitForLine, so output from
        // starting up cannot match.
        int mark = program.mark();
        clickSlot(main, 0, 3);
        QVERIFY(!program.waitForLine("editor open 1 0", mark).isEmpty());
        QList<quint64> editor;
        QVERIFY2(
            waitUntil(
                [&] {
                    return !(editor = findWindows("^ Clip Edit$", program.process().processId())).isEmpty();
                },
                8000),
            "the editor did not open");
        // xdotool types into whichever window has the focus, so the editor must be active first.
        QVERIFY(waitUntil([&] { return activeWindow() == editor.first(); }, 5000));
        // The name box has the focus: the text is typed over in the text box.
        clickAt(editor.first(), kInTextBox.x(), kInTextBox.y());
        // Selecting everything first makes the typing replace the old text instead of adding to
        // it.
        run("xdotool", {"key", "ctrl+a"});
        run("xdotool", {"type", "--delay", "20", "Edited in the editor"});
        clickAt(editor.first(), kSaveButton.x(), kSaveButton.y());
        QVERIFY2(!program.waitForLine("editor saved 1 0", mark).isEmpty(),
                 qPrintable(program.lines().join('\n')));
        // The last four header bytes read as little-endian 20, the length of "Edited in the
        // editor". No HTML record follows, so only plain text is left to paste.
        QCOMPARE(readWholeFile(data),
                 QByteArray::fromHex("ffffffffffffffff14000000") + "Edited in the editor");

        // The program notes the target as the window the user works in.
        const std::unique_ptr<PasteTarget> recorded = startRecordedTarget(program, folder);
        QVERIFY(recorded);
        PasteTarget &target = *recorded;
        mark = program.mark();
        // A left click now pastes the slot instead of opening the editor.
        clickSlot(main, 0, 1);
        QVERIFY2(waitUntil([&] { return target.value("field1") == "Edited in the editor"; }, 5000),
                 qPrintable(target.value("field1")));
        QVERIFY(!target.value("formats").contains("text/html")); // plain text now
        QCOMPARE(program.waitForLine("paste ", mark), QStringLiteral("paste typed"));
    }
};

QTEST_GUILESS_MAIN(TestE2eEditor)
#include "tst_e2e_editor.moc"
