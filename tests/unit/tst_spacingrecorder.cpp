/*
 * Drives SpacingRecorder with scripted press and release sequences and checks both texts it
 * builds: a readable display and the keystroke notation that parseKeystrokes must accept. The
 * helpers tap, held and play turn each table row into keyPressed and keyReleased calls in order. A
 * row can also list its events by hand to model keys let go out of step. Further cases check that
 * clear drops a Tab still waiting for its release, and that both texts stop growing at
 * kMaxBulkTextBytes.
 */
#include "paste/BulkSettings.h"
#include "paste/Keystrokes.h"
#include "paste/SpacingRecorder.h"

#include <QTest>

using namespace rovan;

namespace {

// One key event as the recording box passes it on.
struct KeyEvent {
    // True for a press, which goes to keyPressed; false for a release, which goes to keyReleased
    // and takes no text.
    bool down;
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};
using Events = QList<KeyEvent>;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// A key pressed and let go with the same modifiers held.
Events tap(int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = kNone)
{
    // Only the press carries the character, since keyReleased has no text parameter.
    return {{true, key, text, modifiers}, {false, key, {}, modifiers}};
}

// A key tapped while a modifier key is held down around it.
Events held(int modifierKey, Qt::KeyboardModifiers modifier, const Events &inner)
{
    // The modifier key's own press already carries its flag, while its release carries none. The
    // inner tap therefore sees the modifier held, and nothing after it does.
    Events events{{true, modifierKey, {}, modifier}};
    events += inner;
    events.append({false, modifierKey, {}, kNone});
    return events;
}

// Replays events strictly in list order; rows that build Events by hand rely on this to let keys
// go in an unusual order.
void play(SpacingRecorder &recorder, const Events &events)
{
    for (const KeyEvent &event : events) {
        if (event.down)
            recorder.keyPressed(event.key, event.text, event.modifiers);
        else
            recorder.keyReleased(event.key, event.modifiers);
    }
}

} // namespace

// Lets Events be stored in a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(Events)

class TestSpacingRecorder : public QObject
{
    Q_OBJECT
private slots:
    void recordsKeys_data()
    {
        // Each row gives the events, the expected readable text and the expected notation; in the
        // display, named keys end with a blank and typed characters do not.
        QTest::addColumn<Events>("events");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("keys");

        QTest::newRow("Tab, Down, Shift+Enter")
            << tap(Qt::Key_Tab, "\t") + tap(Qt::Key_Down) +
                   held(Qt::Key_Shift, kShift, tap(Qt::Key_Return, "\r", kShift))
            << "TAB DOWN Shift+ENTER "
            << "{TAB}{DOWN}+{ENTER}";
        QTest::newRow("Enter, keypad Enter")
            << tap(Qt::Key_Return, "\r") + tap(Qt::Key_Enter, "\r") << "ENTER ENTER "
            << "{ENTER}{ENTER}";
        QTest::newRow("Ctrl+Enter carries no character")
            << held(Qt::Key_Control, kCtrl, tap(Qt::Key_Return, "\r", kCtrl)) << "Ctrl+ENTER "
            << "^{ENTER}";
        // Expected: the leading space shows as SPACE and the one after x as a plain blank, while
        // the notation keeps both as literal blanks.
        QTest::newRow("first space is named, a later one is a blank")
            << tap(Qt::Key_Space, " ") + tap(Qt::Key_X, "x") + tap(Qt::Key_Space, " ") << "SPACE x "
            << " x ";
        QTest::newRow("spaces only: each is named")
            << tap(Qt::Key_Space, " ") + tap(Qt::Key_Space, " ") << "SPACE SPACE "
            << "  ";
        QTest::newRow("typed plus sign in braces")
            << held(Qt::Key_Shift, kShift, tap(Qt::Key_Plus, "+", kShift)) << "+"
            << "{+}";
        // The plus key's release arrives after Shift is let go and under another key code, yet
        // exactly one {+} is expected.
        QTest::newRow("plus sign let go after Shift") << Events{{true, Qt::Key_Shift, {}, kShift},
                                                                {true, Qt::Key_Plus, "+", kShift},
                                                                {false, Qt::Key_Shift, {}, kNone},
                                                                {false, Qt::Key_Equal, {}, kNone}}
                                                      << "+"
                                                      << "{+}";
        // Each character that has a meaning in the notation is wrapped in braces so it types back
        // literally.
        QTest::newRow("every notation character")
            << tap(Qt::Key_Percent, "%") + tap(Qt::Key_ParenLeft, "(") + tap(Qt::Key_ParenRight, ")") +
                   tap(Qt::Key_BracketLeft, "[") + tap(Qt::Key_BracketRight, "]") +
                   tap(Qt::Key_AsciiCircum, "^") + tap(Qt::Key_BraceLeft, "{") + tap(Qt::Key_AsciiTilde, "~")
            << "%()[]^{~"
            << "{%}{(}{)}{[}{]}{^}{{}{~}";
        // A lone closing brace is dropped from both texts, while the letter after it still
        // records.
        QTest::newRow("closing brace records nothing")
            << tap(Qt::Key_BraceRight, "}") + tap(Qt::Key_A, "a") << "a"
            << "a";
        // The uppercase character already implies Shift, so no + prefix is expected.
        QTest::newRow("a shifted letter carries its own shift")
            << held(Qt::Key_Shift, kShift, tap(Qt::Key_A, "A", kShift)) << "A"
            << "A";
        // The pound sign is the only non-ASCII character in this table that passes through; the
        // e-acute row below expects nothing at all.
        QTest::newRow("pound sign") << tap(Qt::Key_sterling, QStringLiteral("\u00a3"))
                                    << QStringLiteral("\u00a3") << QStringLiteral("\u00a3");
        QTest::newRow("other non-ASCII characters record nothing")
            << tap(Qt::Key_Eacute, QStringLiteral("\u00e9")) << ""
            << "";
        // The control character that Ctrl+A produces is ignored; the key code gives a lowercase
        // letter after ^.
        QTest::newRow("Ctrl+letter is typed unshifted")
            << held(Qt::Key_Control, kCtrl, tap(Qt::Key_A, "\x01", kCtrl)) << "Ctrl+A "
            << "^a";
        // Alt wins over the layout's character: the % prefix followed by the lowercase letter.
        QTest::newRow("Alt+letter, though the layout gives a character")
            << held(Qt::Key_Alt, kAlt, tap(Qt::Key_F, "f", kAlt)) << "Alt+F "
            << "%f";
        QTest::newRow("Ctrl+digit") << held(Qt::Key_Control, kCtrl, tap(Qt::Key_1, "1", kCtrl)) << "Ctrl+1 "
                                    << "^1";
        QTest::newRow("arrows and paging")
            << tap(Qt::Key_Up) + tap(Qt::Key_Left) + tap(Qt::Key_Right) + tap(Qt::Key_PageUp) +
                   tap(Qt::Key_PageDown) + tap(Qt::Key_Home) + tap(Qt::Key_End)
            << "UP LEFT RIGHT PGUP PGDN HOME END "
            << "{UP}{LEFT}{RIGHT}{PGUP}{PGDN}{HOME}{END}";
        QTest::newRow("function keys") << tap(Qt::Key_F1) + tap(Qt::Key_F12) << "F1 F12 "
                                       << "{F1}{F12}";
        QTest::newRow("Insert and Delete by name")
            << tap(Qt::Key_Insert) + tap(Qt::Key_Delete) << "INSERT DELETE "
            << "{INSERT}{DELETE}";
        // The display order is always Shift, Ctrl, Alt; with all three held, the expected notation
        // prefix is +%^, unlike the order in the two-modifier rows.
        QTest::newRow("Shift+Ctrl") << tap(Qt::Key_End, {}, kShift | kCtrl) << "Shift+Ctrl+END "
                                    << "+^{END}";
        QTest::newRow("Shift+Alt") << tap(Qt::Key_End, {}, kShift | kAlt) << "Shift+Alt+END "
                                   << "+%{END}";
        QTest::newRow("Ctrl+Alt") << tap(Qt::Key_End, {}, kCtrl | kAlt) << "Ctrl+Alt+END "
                                  << "^%{END}";
        QTest::newRow("Shift+Ctrl+Alt")
            << tap(Qt::Key_End, {}, kShift | kCtrl | kAlt) << "Shift+Ctrl+Alt+END "
            << "+%^{END}";
        // Qt reports Shift+Tab as Key_Backtab; it is recorded as Shift with TAB.
        QTest::newRow("Shift+Tab as the window reports it")
            << held(Qt::Key_Shift, kShift, tap(Qt::Key_Backtab, {}, kShift)) << "Shift+TAB "
            << "+{TAB}";
        // Here the Backtab release carries no modifiers, and plain TAB is expected, so the
        // modifiers at release decide.
        QTest::newRow("Tab let go after Shift: one Tab without Shift")
            << Events{{true, Qt::Key_Shift, {}, kShift},
                      {true, Qt::Key_Backtab, {}, kShift},
                      {false, Qt::Key_Shift, {}, kNone},
                      {false, Qt::Key_Backtab, {}, kNone}}
            << "TAB "
            << "{TAB}";
        // Modifier and lock keys on their own record nothing in either text.
        QTest::newRow("modifiers alone record nothing")
            << tap(Qt::Key_Shift, {}, kShift) + tap(Qt::Key_Control, {}, kCtrl) + tap(Qt::Key_Alt, {}, kAlt) +
                   tap(Qt::Key_NumLock, {}, kShift)
            << ""
            << "";
        // Keys with no name in the notation are dropped, even when they carry a character as
        // Escape and Backspace do.
        QTest::newRow("Escape, Backspace and unnamed keys record nothing")
            << tap(Qt::Key_Escape, "\x1b") + tap(Qt::Key_Backspace, "\b") + tap(Qt::Key_CapsLock) +
                   tap(Qt::Key_F13) + tap(Qt::Key_Print)
            << ""
            << "";
    }
    void recordsKeys()
    {
        QFETCH(Events, events);
        QFETCH(QString, display);
        QFETCH(QString, keys);
        SpacingRecorder recorder;
        play(recorder, events);
        QCOMPARE(recorder.display(), display);
        QCOMPARE(recorder.keys(), keys);
        // What was recorded types back without a key lost.
        QVERIFY(parseKeystrokes(recorder.keys()).ok);
    }

    void clearForgetsKeysAndAPendingTab()
    {
        SpacingRecorder recorder;
        play(recorder, tap(Qt::Key_Down));
        // The Tab press is left without its release, so it is still pending when clear runs.
        recorder.keyPressed(Qt::Key_Tab, "\t", kNone);
        recorder.clear();
        QVERIFY(recorder.keys().isEmpty());
        QVERIFY(recorder.display().isEmpty());
        // A release with no press before it still records, which shows that the pending Tab was
        // dropped rather than completed by this call.
        recorder.keyReleased(Qt::Key_Up, kNone);
        QCOMPARE(recorder.keys(), QStringLiteral("{UP}"));
    }

    // Both texts go to "Bulk.dat" with 16-bit lengths: recording stops
    // growing them once the next key would not fit.
    void recordingStopsAtTheFileLimit()
    {
        SpacingRecorder recorder;
        const int fitting = kMaxBulkTextBytes / 6; // "{DOWN}" is 6 bytes, "DOWN " 5
        // The ten taps past the fitting count must all be refused.
        for (int i = 0; i < fitting + 10; ++i)
            play(recorder, tap(Qt::Key_Down));
        QCOMPARE(recorder.keys().size(), fitting * 6);
        QCOMPARE(recorder.display().size(), fitting * 5);
        // One byte is left: a blank fits, the letter after it no longer.
        play(recorder, tap(Qt::Key_Space, " ") + tap(Qt::Key_X, "x"));
        // The blank took the last free byte, so keys is now exactly kMaxBulkTextBytes long; this
        // holds because the limit leaves one byte after the last whole {DOWN}.
        QCOMPARE(recorder.keys().size(), kMaxBulkTextBytes);
        QVERIFY(recorder.keys().endsWith("} "));
        // The display gains only the blank; the x is refused there too, although the display still
        // has room.
        QCOMPARE(recorder.display().size(), fitting * 5 + 1);
    }
};

QTEST_GUILESS_MAIN(TestSpacingRecorder)
#include "tst_spacingrecorder.moc"
