/*
 * Table-driven tests of pure key-handling helpers. dispatchKeyRelease maps a released key and a
 * KeyContext to a KeyOutcome. The pastingKeyColumn helpers step a pasting-key column left or
 * right. floatingWindowPlace chooses where a floating window opens. Each test builds its inputs
 * directly, calls one function and compares the value it returns, so no window or event loop is
 * involved. The Mode enum and contextFor turn a row's int column into KeyContext flags, and the
 * dispatch rows pack modifiers into a bit mask that dispatch unpacks into a KeyRelease.
 */
#include "activation/KeyDispatch.h"
#include "mainwindow/WindowModes.h"

#include <QTest>

using namespace rovan;

// Registers KeyAction as a metatype so it can be a QTest data column and be compared with
// QCOMPARE.
Q_DECLARE_METATYPE(rovan::KeyAction)

class TestKeyDispatch : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void altAndBrowsingGoOn();
    void minimizedDoesNothing();
    void pastingKeyMoves_data();
    void pastingKeyMoves();
    void floatingPlace_data();
    void floatingPlace();
};

// Shorthand for the context combinations the rows need; OnTopTwoGroups sets both flags so the
// order of Esc handling can be checked.
enum Mode { Normal, Search, OnTop, TwoGroups, OnTopTwoGroups };

// Only the flags the mode implies are set and every other field keeps its default, e.g. Search
// gives searchShown true with onTop and twoGroups false.
static KeyContext contextFor(Mode mode)
{
    KeyContext context;
    context.searchShown = mode == Search;
    context.onTop = mode == OnTop || mode == OnTopTwoGroups;
    context.twoGroups = mode == TwoGroups || mode == OnTopTwoGroups;
    return context;
}

// Each row gives a context, a released key, a modifier mask, and the action and slot expected
// back.
void TestKeyDispatch::dispatch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shiftState"); // 1 Shift, 2 Ctrl, 4 Alt
    QTest::addColumn<KeyAction>("action");
    QTest::addColumn<int>("slot");

    // The slot defaults to -1, which the rows expect for every action other than PasteSlot, so
    // dispatch checks the slot even when nothing is pasted.
    const auto row = [](const char *name, Mode mode, int key, int shift, KeyAction action, int slot = -1) {
        QTest::newRow(name) << int(mode) << key << shift << action << slot;
    };
    // Per these rows, A to Z map to slots 0 to 25 and 1 to 4 map to 26 to 29; 5 and 0 lie outside
    // and give None.
    row("A pastes slot 0", Normal, Qt::Key_A, 0, KeyAction::PasteSlot, 0);
    row("B pastes slot 1", Normal, Qt::Key_B, 0, KeyAction::PasteSlot, 1);
    row("Z pastes slot 25", Normal, Qt::Key_Z, 0, KeyAction::PasteSlot, 25);
    row("1 pastes slot 26", Normal, Qt::Key_1, 0, KeyAction::PasteSlot, 26);
    row("3 pastes slot 28", Normal, Qt::Key_3, 0, KeyAction::PasteSlot, 28);
    row("4 pastes slot 29", Normal, Qt::Key_4, 0, KeyAction::PasteSlot, 29);
    row("5 is no pasting key", Normal, Qt::Key_5, 0, KeyAction::None);
    row("0 is no pasting key", Normal, Qt::Key_0, 0, KeyAction::None);
    // Alt alone and Shift+Ctrl still paste; only Ctrl without Shift turns G and L into chooser
    // commands.
    row("Alt+B pastes slot 1", Normal, Qt::Key_B, 4, KeyAction::PasteSlot, 1);
    row("Shift+Ctrl+G pastes slot 6", Normal, Qt::Key_G, 3, KeyAction::PasteSlot, 6);
    row("Ctrl+G opens the group chooser", Normal, Qt::Key_G, 2, KeyAction::ChooseGroup);
    row("Ctrl+L opens the library chooser", Normal, Qt::Key_L, 2, KeyAction::ChooseLibrary);
    row("F1 shows the FAQ", Normal, Qt::Key_F1, 0, KeyAction::ShowFaq);
    row("F1 while searching shows the FAQ", Search, Qt::Key_F1, 0, KeyAction::ShowFaq);
    row("Space opens the search box", Normal, Qt::Key_Space, 0, KeyAction::OpenFind);
    // Space opens the search only in the normal context; On Top it is ignored, and with the search
    // box shown it is left for typing.
    row("Space does nothing On Top", OnTop, Qt::Key_Space, 0, KeyAction::None);
    row("Space in the search box is typed", Search, Qt::Key_Space, 0, KeyAction::None);
    // With the search box shown, both Return and the keypad Enter give FindNext.
    row("Esc cancels the search", Search, Qt::Key_Escape, 0, KeyAction::CancelSearch);
    row("Enter finds the next clip", Search, Qt::Key_Return, 0, KeyAction::FindNext);
    row("keypad Enter finds the next clip", Search, Qt::Key_Enter, 0, KeyAction::FindNext);
    row("letters belong to the search box", Search, Qt::Key_B, 0, KeyAction::None);
    row("Esc leaves On Top Mode", OnTop, Qt::Key_Escape, 0, KeyAction::LeaveOnTop);
    // With On Top and Two Groups both set, Esc gives LeaveOnTop, not LeaveTwoGroups.
    row("Esc leaves On Top Mode before Two Groups", OnTopTwoGroups, Qt::Key_Escape, 0, KeyAction::LeaveOnTop);
    row("Esc leaves Two Groups", TwoGroups, Qt::Key_Escape, 0, KeyAction::LeaveTwoGroups);
    row("Esc minimizes", Normal, Qt::Key_Escape, 0, KeyAction::Minimize);
    row("letters do nothing On Top", OnTop, Qt::Key_B, 0, KeyAction::None);
    row("arrows do nothing On Top", OnTop, Qt::Key_Left, 0, KeyAction::None);
    // The Shift key's own release carries shift bit 1; in Two Groups it gives None.
    row("Shift switches the palette", Normal, Qt::Key_Shift, 1, KeyAction::SwitchPalette);
    row("Shift does nothing in Two Groups", TwoGroups, Qt::Key_Shift, 1, KeyAction::None);
    row("Left moves the keys", Normal, Qt::Key_Left, 0, KeyAction::MoveKeysLeft);
    row("Right moves the keys", TwoGroups, Qt::Key_Right, 0, KeyAction::MoveKeysRight);
    // Up and Down step through history in opposite directions, matching the BrowseForward and
    // BrowseBack actions.
    row("Up steps forward", Normal, Qt::Key_Up, 0, KeyAction::BrowseForward);
    row("Down steps back", Normal, Qt::Key_Down, 0, KeyAction::BrowseBack);
    row("letters paste in Two Groups", TwoGroups, Qt::Key_C, 0, KeyAction::PasteSlot, 2);
}

void TestKeyDispatch::dispatch()
{
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(int, shiftState);
    QFETCH(KeyAction, action);
    QFETCH(int, slot);
    // Unpacks the mask, e.g. 3 gives shift and ctrl true and alt false, as in the Shift+Ctrl+G
    // row.
    KeyRelease release{key, (shiftState & 1) != 0, (shiftState & 2) != 0, (shiftState & 4) != 0};
    const KeyOutcome outcome = dispatchKeyRelease(release, contextFor(Mode(mode)));
    QCOMPARE(outcome.action, action);
    QCOMPARE(outcome.slot, slot);
}

void TestKeyDispatch::altAndBrowsingGoOn()
{
    KeyContext browsing;
    browsing.browsing = true;
    // Only the key is given, so the remaining KeyRelease fields take their default or
    // value-initialized values.
    const KeyOutcome up = dispatchKeyRelease({Qt::Key_Up}, browsing);
    QVERIFY(up.stopBrowsing);
    QCOMPARE(up.action, KeyAction::BrowseForward);
    // Releasing Alt asks to clear the Alt wait but, unlike Up while browsing, does not ask to stop
    // browsing.
    const KeyOutcome alt = dispatchKeyRelease({Qt::Key_Alt, false, false, true}, KeyContext{});
    QVERIFY(alt.clearAltWait);
    QVERIFY(!alt.stopBrowsing);
    QCOMPARE(alt.action, KeyAction::None);
}

void TestKeyDispatch::minimizedDoesNothing()
{
    // When minimized, even keys that otherwise act give a default KeyOutcome; browsing is set too,
    // so stopBrowsing must stay false as well.
    KeyContext minimized;
    minimized.minimized = true;
    minimized.browsing = true;
    QCOMPARE(dispatchKeyRelease({Qt::Key_Alt}, minimized), KeyOutcome{});
    QCOMPARE(dispatchKeyRelease({Qt::Key_A}, minimized), KeyOutcome{});
}

// Columns are numbered 1 to 4, and column 4 takes part only when palette4Shown, e.g. from 2 the
// right move goes to 1 without it and to 4 with it.
void TestKeyDispatch::pastingKeyMoves_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("palette4Shown");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("clipboard") << 1 << false << 2 << 3;
    QTest::newRow("group") << 2 << false << 3 << 1;
    QTest::newRow("group, palette 4 shown") << 2 << true << 3 << 4;
    QTest::newRow("centre") << 3 << false << 1 << 2;
    QTest::newRow("centre, palette 4 shown") << 3 << true << 4 << 2;
    QTest::newRow("palette 4") << 4 << true << 2 << 3;
}

void TestKeyDispatch::pastingKeyMoves()
{
    QFETCH(int, current);
    QFETCH(bool, palette4Shown);
    QFETCH(int, left);
    QFETCH(int, right);
    // The helpers take and return qint16, so the int columns are narrowed on both sides of the
    // comparison.
    QCOMPARE(pastingKeyColumnLeftOf(qint16(current), palette4Shown), qint16(left));
    QCOMPARE(pastingKeyColumnRightOf(qint16(current), palette4Shown), qint16(right));
}

void TestKeyDispatch::floatingPlace_data()
{
    QTest::addColumn<bool>("hasPlace");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QPoint>("expected");
    // Default place, right edge flush and vertically centred: x = 19200 - 2772 = 16428, y = (14400
    // - 8601) / 2 = 2899 by integer division.
    const QPoint rightEdge(19200 - 2772, (14400 - 8601) / 2);
    QTest::newRow("first float") << false << QPoint() << rightEdge;
    QTest::newRow("where it was left") << true << QPoint(300, 400) << QPoint(300, 400);
    // (-500, 14000) is kept although the window runs past the left and bottom edges, while a
    // corner beyond the bottom (14410) or right (19201) falls back to the default place.
    QTest::newRow("partly off screen is kept") << true << QPoint(-500, 14000) << QPoint(-500, 14000);
    QTest::newRow("below the screen") << true << QPoint(300, 14410) << rightEdge;
    QTest::newRow("right of the screen") << true << QPoint(19201, 0) << rightEdge;
}

void TestKeyDispatch::floatingPlace()
{
    QFETCH(bool, hasPlace);
    QFETCH(QPoint, place);
    QFETCH(QPoint, expected);
    // An empty optional stands for a window that has never been floated.
    const std::optional<QPoint> left = hasPlace ? std::optional<QPoint>(place) : std::nullopt;
    QCOMPARE(floatingWindowPlace(left, QSize(19200, 14400), QSize(2772, 8601)), expected);
}

// Runs the tests under a QCoreApplication, so nothing here needs a display.
QTEST_GUILESS_MAIN(TestKeyDispatch)
#include "tst_keydispatch.moc"
