/*
 * Widget tests drive BulkForm, the dialog that records spacing keystrokes for a bulk paste, both
 * on its own and through runBulkPaste. Helpers find controls by object name, click them, type into
 * whatever widget has the focus and send mouse moves for the quick help. Rig builds on PasteRig
 * with one stored clip in clipboard slot 0 and the paste target in front, so a drop really pastes.
 * BulkForm::driveNextShow registers a callback that works the next form shown, which lets choose
 * and runBulkPaste be driven without a person; after that the tests check the settings, the saved
 * file bytes and the keys typed.
 */
#include "FormControls.h"
#include "PasteRig.h"
#include "paste/BulkForm.h"
#include "paste/BulkPasteDrop.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;
using fixture::control;
using fixture::showActive;

namespace {

QString labelText(QWidget &form, const char *name)
{
    // The cast assumes the named control is a QLabel.
    return static_cast<QLabel *>(control(form, name))->text();
}

void click(QWidget &form, const char *name)
{
    QTest::mouseClick(control(form, name), Qt::LeftButton);
}

// Types into the widget that has the focus, as the keyboard would.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    // A failing QVERIFY returns only from this helper, so the calling test goes on running.
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

void pointAt(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A point two pixels inside the widget's corner, with its screen position worked out from the
    // same point.
    const QPoint local(2, 2);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     modifiers);
    // sendEvent delivers the move at once, so the help labels have changed before the next check.
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestBulkForm : public QObject
{
    Q_OBJECT

    struct Rig : PasteRig {
        QWidget main;

        Rig()
        {
            loadBulkKeys(context);
            // The target is in front, so the paste finds its window.
            fake.windows->foreground = host.target;
            // Slot 0 gets one record in format 1 holding "one" and its NUL; finish is given the
            // record count, 1.
            SnapshotWriter writer(context.folders.clipsFolder + ClipFiles::clipboardData(0));
            writer.appendRecord(1, {}, QByteArray("one\0", 4));
            writer.finish(1);
        }
        QString bulkFile() const { return context.folders.programFolder + QLatin1String(kBulkFileName); }
        std::optional<BulkPaste::Outcome> drop(bool chooseSpacing)
        {
            // With chooseSpacing true the form is shown first; an empty result means the form was
            // cancelled.
            return runBulkPaste(&main, ColumnKind::Clipboard, chooseSpacing, context, LibraryState(), *engine,
                                host, *fake.platform);
        }
    };

private slots:
    void showsTheStoredSpacing()
    {
        BulkSettings settings;
        settings.strip = 1;
        BulkForm form(settings, false);
        // strip = 1 shows as a ticked box, and the keys in a default BulkSettings show as "ENTER
        // ENTER".
        QCOMPARE(labelText(form, "Label1"), QStringLiteral("The current clip spacing keystrokes are:-"));
        QCOMPARE(labelText(form, "Display"), QStringLiteral("ENTER ENTER"));
        QVERIFY(static_cast<QCheckBox *>(control(form, "StripOption"))->isChecked());
        // Found by their object names; a screen reader hears their captions or what they are.
        const std::pair<const char *, const char *> spoken[] = {{"RecordBtn", "Record New Keystrokes"},
                                                                {"PasteBtn", "Paste"},
                                                                {"CancelBtn", "Cancel"},
                                                                {"StripOption", "Paste with Text Stripping"},
                                                                {"Display", "Spacing keystrokes"},
                                                                {"Picture1", "Help"},
                                                                {"HelpLabel(0)", "Help title"},
                                                                {"HelpLabel(1)", "Help text"},
                                                                {"Text1", "Keystroke recorder"},
                                                                {"Holdfocus", "Bulk paste spacing"}};
        // The accessible name of each control is compared with the caption a screen reader should
        // say.
        for (const auto &[name, heard] : spoken)
            QCOMPARE(QAccessible::queryAccessibleInterface(control(form, name))->text(QAccessible::Name),
                     QLatin1String(heard));
    }

    // Tab and Enter are keys to record: neither moves the focus to the
    // buttons nor presses one of them.
    void tabAndEnterAreRecordedNotObeyed()
    {
        BulkSettings settings;
        BulkForm form(settings, false);
        showActive(form);
        click(form, "RecordBtn");
        // Clicking Record clears the display and gives the focus to the recorder Text1.
        QVERIFY(form.isRecording());
        QCOMPARE(labelText(form, "Display"), QString());
        QCOMPARE(QApplication::focusWidget(), control(form, "Text1"));
        typeKey(Qt::Key_Tab);
        typeKey(Qt::Key_Return);
        typeKey(Qt::Key_Tab, Qt::ShiftModifier);
        typeKey(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), control(form, "Text1"));
        QVERIFY(form.isVisible());
        // The display spells out each key with a space after it, while keys uses braces, with "+"
        // standing for Shift: Tab, Return, Shift+Tab and Down give "{TAB}{ENTER}+{TAB}{DOWN}".
        QCOMPARE(labelText(form, "Display"), QStringLiteral("TAB ENTER Shift+TAB DOWN "));
        QCOMPARE(settings.keys, QStringLiteral("{TAB}{ENTER}+{TAB}{DOWN}"));
        QCOMPARE(settings.display, QStringLiteral("TAB ENTER Shift+TAB DOWN "));
    }

    void nothingIsRecordedBeforeRecordIsClicked()
    {
        BulkSettings settings;
        BulkForm form(settings, false);
        showActive(form);
        typeKey(Qt::Key_Down);
        QTest::keyClick(control(form, "Text1"), Qt::Key_Up);
        // Keys sent before Record, to the focused widget or to Text1 itself, leave the settings
        // equal to the defaults.
        QCOMPARE(settings, BulkSettings());
        QCOMPARE(labelText(form, "Display"), QStringLiteral("ENTER ENTER"));
    }

    void stripOptionIsTakenAndGivesUpTheFocus()
    {
        BulkSettings settings;
        BulkForm form(settings, false);
        showActive(form);
        click(form, "StripOption");
        // Each click flips strip between 1 and 0, and the focus moves on to Holdfocus.
        QCOMPARE(settings.strip, qint16(1));
        QCOMPARE(QApplication::focusWidget(), control(form, "Holdfocus"));
        click(form, "StripOption");
        QCOMPARE(settings.strip, qint16(0));
    }

    void quickHelpFollowsTheMouse()
    {
        BulkSettings settings;
        BulkForm form(settings, false);
        showActive(form);
        pointAt(control(form, "StripOption"));
        QCOMPARE(labelText(form, "HelpLabel(0)"), QStringLiteral("Text Stripping Option"));
        // With Ctrl held the mouse reaches the help area without changing it.
        pointAt(control(form, "PasteBtn"), Qt::ControlModifier);
        QCOMPARE(labelText(form, "HelpLabel(0)"), QStringLiteral("Text Stripping Option"));
        pointAt(control(form, "PasteBtn"));
        QCOMPARE(labelText(form, "HelpLabel(0)"), QStringLiteral("Paste Button"));
        // Clicking Record changes the help to the Record Button text; pointing at Record while
        // recording then shows the examples.
        click(form, "RecordBtn");
        QCOMPARE(labelText(form, "HelpLabel(0)"), QStringLiteral("Record Button"));
        pointAt(control(form, "RecordBtn"));
        QCOMPARE(labelText(form, "HelpLabel(0)"), QStringLiteral("Clip Spacing Keys - Examples"));
    }

    void closingWays_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("paste");
        QTest::newRow("Paste") << "PasteBtn" << true;
        QTest::newRow("Cancel") << "CancelBtn" << false;
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("Escape while recording") << "Escape" << false;
        // The empty row clicks nothing more after recording, and still expects no paste.
        QTest::newRow("left open") << "" << false;
    }
    void closingWays()
    {
        QFETCH(QString, how);
        QFETCH(bool, paste);
        BulkSettings settings;
        // The callback runs when choose shows the form, because choose does not return until the
        // form is done.
        BulkForm::driveNextShow([how](BulkForm &form) {
            showActive(form);
            click(form, "RecordBtn");
            typeKey(Qt::Key_Tab);
            if (how == "close")
                form.close();
            else if (how == "Escape")
                typeKey(Qt::Key_Escape);
            else if (!how.isEmpty())
                click(form, how.toLatin1().constData());
        });
        // choose returns true only when Paste closes the form.
        QCOMPARE(BulkForm::choose(nullptr, settings, false), paste);
        // Keys recorded before a cancel stay in force.
        QCOMPARE(settings.keys, QStringLiteral("{TAB}"));
    }

    void choosingSpacingSavesAndPastesWithTheNewKeys()
    {
        Rig rig;
        BulkForm::driveNextShow([](BulkForm &form) {
            showActive(form);
            click(form, "RecordBtn");
            typeKey(Qt::Key_Tab);
            click(form, "StripOption");
            click(form, "PasteBtn");
        });
        // The new keys are used straight away: the paste keystroke is followed by one Tab.
        QCOMPARE(rig.drop(true), std::optional(BulkPaste::Outcome::Finished));
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "{Tab} (no wait)"}));
        // Each string is saved with a two-byte little-endian length first: 5 for "{TAB}", 4 for
        // "TAB ", then strip 1 as two bytes, 15 bytes in all.
        QCOMPARE(readWholeFile(rig.bulkFile()), QByteArray("\x05\x00{TAB}\x04\x00TAB \x01\x00", 15));
    }

    void cancelledSpacingIsSavedButNothingPastes()
    {
        Rig rig;
        BulkForm::driveNextShow([](BulkForm &form) {
            showActive(form);
            click(form, "RecordBtn");
            typeKey(Qt::Key_Down);
            click(form, "CancelBtn");
        });
        // A cancelled form pastes nothing and never pauses capture, but the keys recorded are
        // saved.
        QCOMPARE(rig.drop(true), std::nullopt);
        QVERIFY(rig.fake.keyboard->sent.isEmpty());
        QCOMPARE(rig.host.pauses, 0);
        QCOMPARE(loadBulkSettings(rig.bulkFile()).keys, QStringLiteral("{DOWN}"));
        // "Using Last Spacing" then uses the keys kept.
        QCOMPARE(rig.drop(false), std::optional(BulkPaste::Outcome::Finished));
        // A later drop that keeps the last spacing reads back the saved {DOWN}.
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "{Down} (no wait)"}));
    }

    void lastSpacingPastesAtOnceWithTheDefaults()
    {
        Rig rig;
        bool shown = false;
        BulkForm::driveNextShow([&shown](BulkForm &) { shown = true; });
        // Keeping the last spacing never shows the form, and pastes with the default two Returns.
        QCOMPARE(rig.drop(false), std::optional(BulkPaste::Outcome::Finished));
        QVERIFY(!shown);
        // The hook is cleared so it cannot act on a form shown by a later test.
        BulkForm::driveNextShow(nullptr);
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "{Return}{Return} (no wait)"}));
    }
};

// The forms are real widgets, so a full QApplication is needed.
QTEST_MAIN(TestBulkForm)
#include "tst_bulkform.moc"
