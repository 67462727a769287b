// The program on a Wayland desktop: a headless sway (started around this
// test by scripts/with-sway), native Wayland windows, the compositor's own
// clipboard tools, and a virtual pointer of the test's own.
#include "E2eSupport.h"
#include "WaylandSupport.h"
#include "mainwindow/Twips.h"
#include "settings/SettingsRecord.h"
#include "store/StoreFile.h"

#include <QTest>

using namespace e2e;
using rovan::px;

namespace {

constexpr auto kTargetAppId = "pastetarget";
constexpr auto kProgramAppId = "io.github.rovan.Clipboard";

// Drags with the left button as a hand does: a few small steps until the
// program says the drag has begun, then on to the end.
bool dragOnScreen(VirtualPointer &pointer, RunningProgram &program, QPoint from, QPoint to)
{
    const int mark = program.mark();
    if (!pointer.moveTo(from) || !pointer.press())
        return false;
    for (int step = 1; step <= 3; ++step)
        pointer.moveBy(QPoint(4, 4));
    const bool begun = !program.waitForLine(QStringLiteral("drag "), mark).isEmpty();
    // The compositor carries the drag from the moment it tells the window
    // so; a hand that moves on before would leave the drag behind.
    bool carried = false;
    for (int step = 0; begun && !carried && step < 20; ++step) {
        pointer.moveBy(QPoint(1, 0));
        carried = !program.waitForLine(QStringLiteral("drag entered"), mark, 250).isEmpty();
    }
    for (int step = 1; step <= 8; ++step)
        pointer.moveTo(from + (to - from) * step / 8);
    return pointer.release() && carried;
}

// The centre of a clipboard column slot in the main window.
QPoint slotCentre(int slot)
{
    return {px(36 + 252 + 1158), px(432 + 252 * slot + 120)};
}

// The clipboard column's header, and the bulk paste target that types the
// last spacing used, in the main window.
const QPoint kClipboardHeader(px(1356), px(36 + 168));
const QPoint kBulkLastSpacing(px(8256 + 1824), px(1650 + 1842 + 921));

} // namespace

class TestE2eWayland : public QObject
{
    Q_OBJECT

    VirtualPointer m_pointer;

    // Waits for the program's start-up to end; true when it chose Wayland.
    static bool startedOnWayland(RunningProgram &program)
    {
        return !program.waitForLine("ready", 0, 15000).isEmpty()
            && !program.lines().filter(QStringLiteral("backend wayland")).isEmpty();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("needs a sway session (run through scripts/with-sway)");
        QVERIFY2(m_pointer.start(QStringLiteral(WAYLANDPOINTER_EXECUTABLE)), "no virtual pointer");
    }

    void copyBecomesAClip()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        const int mark = program.mark();
        QVERIFY(copyWithWlCopy("copied on Wayland"));
        QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured 0"));
        QFile clip(folder.file("Data/Clips/Clip0.img"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        QVERIFY(clip.readAll().contains("copied on Wayland"));
    }

    // With "Keep selected text" on, the primary selection becomes a clip;
    // the clipboard is followed as ever.
    void primarySelectionBecomesAClip()
    {
        ProgramFolder folder;
        QVERIFY(rovan::replaceFileContent(folder.file("MoreOptions.ini"), "[Capture]\nKeepSelectedText = true\n"));
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        int mark = program.mark();
        QVERIFY(copyWithWlCopy("selected on Wayland", true));
        QVERIFY(!program.waitForLine("selection kept", mark).isEmpty());
        QFile clip(folder.file("Data/Clips/Clip0.img"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        QVERIFY(clip.readAll().contains("selected on Wayland"));
        mark = program.mark();
        QVERIFY(copyWithWlCopy("copied after it"));
        QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured 1"));
    }

    // A click on a clip pastes it into the native window the user worked in,
    // typing the pasting keys through the program's own keyboard. Also when
    // the program came to the front before the click without a pointer event
    // of its own: a menu of another application that closes under a resting
    // pointer leaves sway with no window under the pointer, and the next
    // press brings the program up but reaches no window.
    void clickPastesIntoANativeField_data()
    {
        QTest::addColumn<bool>("inFrontFirst");
        QTest::newRow("the pointer brings it up") << false;
        QTest::newRow("in front before the click") << true;
    }

    void clickPastesIntoANativeField()
    {
        QFETCH(bool, inFrontFirst);
        ProgramFolder folder;
        RunningProgram program(folder);
        // Asked for from the start, while sway is still placing the window
        // (as on a fast machine, where the rest takes no longer than that).
        const std::optional<QRect> main = settledWindowContent(kProgramAppId);
        QVERIFY2(main, "the program's window did not settle");
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        int mark = program.mark();
        WaylandTarget target;
        QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 8000), "the target did not come up");
        QVERIFY(!program.waitForLine("target ", mark).isEmpty());
        mark = program.mark();
        QVERIFY(copyWithWlCopy("pasted on Wayland"));
        QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured 0"));

        if (inFrontFirst) {
            run(QStringLiteral("swaymsg"), {QStringLiteral("[app_id=\"%1\"] focus").arg(kProgramAppId)});
            QVERIFY2(waitUntil([&] { return focusedAppId() == kProgramAppId; }, 5000), "the program did not come up");
        }
        mark = program.mark();
        QVERIFY(m_pointer.click(main->topLeft() + slotCentre(0)));
        QVERIFY2(program.waitForLine("paste ", mark) == QLatin1String("paste typed"),
                 qPrintable(program.lines().mid(mark).join('|')));
        QVERIFY2(waitUntil([&] { return target.value("field1") == "pasted on Wayland"; }, 5000),
                 qPrintable(target.value("field1") + " | " + program.lines().join('|')));
        QCOMPARE(focusedAppId(), QString::fromLatin1(kTargetAppId));
    }

    // A whole column dropped on the bulk paste target is typed into the
    // native window: each clip pasted, with the spacing keys between.
    void bulkPasteTypesTheColumnWithItsSpacing()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        const QByteArray texts[] = {"one", "two", "three"};
        for (int slot = 0; slot < 3; ++slot) {
            const int mark = program.mark();
            QVERIFY(copyWithWlCopy(texts[slot]));
            QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured %1").arg(slot));
        }
        const int mark = program.mark();
        WaylandTarget target;
        QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 8000), "the target did not come up");
        QVERIFY(!program.waitForLine("target ", mark).isEmpty());

        const std::optional<QRect> main = settledWindowContent(kProgramAppId);
        QVERIFY(main);
        const int dragged = program.mark();
        QVERIFY2(dragOnScreen(m_pointer, program, main->topLeft() + kClipboardHeader, main->topLeft() + kBulkLastSpacing),
                 qPrintable(program.lines().join('|')));
        QVERIFY2(!program.waitForLine("bulk pasted 0", dragged, 20000).isEmpty(),
                 qPrintable(program.lines().join('|')));
        QVERIFY2(waitUntil([&] { return target.value("field1") == "one\n\ntwo\n\nthree\n\n"; }, 8000),
                 qPrintable(target.value("field1")));
    }

    // What this desktop cannot give (a global key, the screen edges) is
    // said when the settings ask for it, rather than failing silently.
    void unavailableFeaturesAreSaid()
    {
        ProgramFolder folder;
        rovan::SettingsRecord settings;
        settings.activationKey = 9;
        settings.edgeLeft = 1;
        QVERIFY(rovan::replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        QVERIFY(!program.waitForLine("activation key unavailable", 0).isEmpty());
        QVERIFY(!program.waitForLine("edge unavailable", 0).isEmpty());
    }

    // The command a desktop shortcut runs brings the window up and, given
    // again, hands the keyboard back to the window the user worked in (sway
    // does not minimize: the window goes out of sight).
    void toggleCommandBringsUpAndPutsAwayTheWindow()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        WaylandTarget target;
        QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 8000), "the target did not come up");

        for (int round = 0; round < 2; ++round) {
            QCOMPARE(runSecondStart(folder, {"--toggle"}), 0);
            QVERIFY2(waitUntil([&] { return focusedAppId() == kProgramAppId; }, 5000),
                     qPrintable(program.lines().join('|')));
            QCOMPARE(runSecondStart(folder, {"--toggle"}), 0);
            QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 5000),
                     qPrintable(program.lines().join('|')));
        }
        QCOMPARE(program.lines().filter(QStringLiteral("instance request toggle")).size(), 4);
    }
};

QTEST_MAIN(TestE2eWayland)
#include "tst_e2e_wayland.moc"
