/*
 * Checks quick help, the help area that explains the control under the pointer, in the main,
 * Options, More Options, editor, FAQ and About windows. The lookup tables are tested directly,
 * both for a help entry behind every key a control sends and for exact texts in chosen states, and
 * HelpRoutine is tested for answering once per key and index. The other tests drive real windows
 * through Rig, which shows the main window over a fake store and platform, send synthetic pointer
 * moves with moveOver and read the help labels back. Forms that open modally are driven by
 * callbacks registered with driveNextShow before the call that opens them, and started programs
 * are read from the fake process list.
 */
#include "FormControls.h"
#include "MainWindowRig.h"
#include "app/HelpController.h"
#include "app/OptionsController.h"
#include "editor/ClipEditorSession.h"
#include "editor/EditClip.h"
#include "help/AboutForm.h"
#include "help/FAQForm.h"
#include "help/HelpTables.h"
#include "help/MainHelp.h"
#include "mainwindow/ControlPanel.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/QuickHelpPanel.h"
#include "platform/QtImageLibrary.h"
#include "settings/MoreOptionsForm.h"
#include "settings/OptionRows.h"
#include "settings/SettingsForm.h"
#include "viewer/ClipViewer.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace rovan;
using fixture::control;

namespace {

// The main window, the Options window's controller and the help.
struct Rig : MainWindowRig {
    // Initialised after the base class, so store and edit already exist; the controller gets the
    // fake platform, whose process list later records what the help opens.
    HelpController help{store.context, store.libraries, store.model, edit, *store.fake.platform};

    Rig()
    {
        // Lets the controller find a program to open help pages with; the FAQ and About tests
        // expect this path as the started program.
        store.fake.processes->executables.insert("xdg-open", "/usr/bin/xdg-open");
        edit.show();
        // Waits until the window is exposed, so that the tests' pointer moves reach widgets with
        // real geometry and global positions.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
    }
    // The quick help area's title and text labels, read back after each move.
    QString title() const { return edit.quickHelp().title()->text(); }
    QString text() const { return edit.quickHelp().text()->text(); }
};

// A pointer move over widget with the given keys held. Each move has a time
// of its own, as real ones do.
void moveOver(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = {-1, -1})
{
    // Shared by every call and increased before each send, so no two moves carry the same
    // timestamp, even across tests.
    static quint64 time = 1000;
    // The default {-1, -1} means the widget's centre; any other point is in widget coordinates, so
    // a test can move within one widget to a new position.
    const QPointF local = at == QPoint(-1, -1) ? QPointF(widget->rect().center()) : QPointF(at);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     modifiers);
    move.setTimestamp(++time);
    // Sent straight to the widget and handled before this returns, so a test can check the help on
    // the very next line.
    QApplication::sendEvent(widget, &move);
}

// Looks up help in the table for window, with the main window in its one-group layout and no slot
// holding a clip.
std::optional<HelpText> lookup(HelpWindow window, const QString &key, int index)
{
    switch (window) {
    case HelpWindow::Main: return mainWindowHelp(key, index, {false, [](ColumnKind, int) { return false; }});
    case HelpWindow::Options: return optionsHelp(key);
    case HelpWindow::MoreOptions: return moreOptionsHelp(key);
    case HelpWindow::Editor: return editorHelp(key);
    case HelpWindow::BulkPaste: return bulkPasteHelp(key);
    case HelpWindow::Faq: return faqAnswer(key);
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

// Every control of window that sends a key finds help for it; the menu
// buttons without an entry are the only ones allowed none.
void verifyEveryKeyHasHelp(QWidget &window, HelpWindow kind)
{
    // Counts the controls that send a key, so a window whose widgets send none fails instead of
    // passing with nothing checked.
    int keys = 0;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const auto [key, index] = helpKeyOf(widget, kind);
        // An empty key means the widget sends no help key; it is neither counted nor checked.
        if (key.isEmpty())
            continue;
        ++keys;
        // The main menu buttons at ControlPanel::Help, 9 and 10 send a key but have no entry.
        if (kind == HelpWindow::Main && key == QLatin1String("mainmenu") &&
            QList<int>{ControlPanel::Help, 9, 10}.contains(index))
            continue;
        QVERIFY2(lookup(kind, key, index).has_value(),
                 qPrintable(widget->objectName() + " sends " + key + " without help"));
    }
    QVERIFY2(keys > 0, "no control of the window sends a key");
}

} // namespace

class TestQuickHelp : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyAControlSendsHasItsHelp()
    {
        Rig rig;
        verifyEveryKeyHasHelp(rig.edit, HelpWindow::Main);
        FAQForm faq;
        verifyEveryKeyHasHelp(faq, HelpWindow::Faq);
        // Each FAQ question control sends its own number as its key.
        for (const FaqQuestion &question : howDoIQuestions() + faqQuestions())
            QCOMPARE(helpKeyOf(faq.question(question.number), HelpWindow::Faq).first,
                     QString::number(question.number));

        bool moreShown = false;
        // driveNextShow runs the callback on the form's next showing; the Options callback below
        // clicks More Options, so this one runs inside it, and moreShown proves that it did.
        MoreOptionsForm::driveNextShow([&moreShown](MoreOptionsForm &form) {
            moreShown = true;
            verifyEveryKeyHasHelp(form, HelpWindow::MoreOptions);
            // These named controls must send a key at all, not only keys that have help.
            for (const QString name :
                 {"KeepSelectedOption", "ExcludedList", "TerminalOption", "TerminalList", "ForgetOption",
                  "ForgetDays", "ClearClipboardBtn", "CloseBtn", "HelpFrame"})
                QVERIFY2(!helpKeyOf(control(form, name), HelpWindow::MoreOptions).first.isEmpty(),
                         qPrintable(name));
            form.close();
        });
        SettingsForm::driveNextShow([](SettingsForm &form) {
            verifyEveryKeyHasHelp(form, HelpWindow::Options);
            QTest::mouseClick(control(form, "MoreOptionsBtn"), Qt::LeftButton);
            // Every option, the folder and program fields explain themselves.
            QStringList names{"DataFolder", "ApplyFolderBtn",  "ProgNames(0)",  "ProgExts(3)",
                              "HelpFrame",  "AutostartOption", "MoreOptionsBtn"};
            // The control of each option row is added by name, so a new row without a key fails
            // here.
            for (const OptionRow &row : optionRows())
                names << QString::fromLatin1(row.objectName);
            for (const QString &name : names)
                QVERIFY2(!helpKeyOf(control(form, name), HelpWindow::Options).first.isEmpty(),
                         qPrintable(name));
            form.close();
        });
        // Opening the Options window runs both callbacks; nothing registered above has run until
        // this line.
        rig.options.open();
        QVERIFY(moreShown);
    }

    void texts_data()
    {
        // Main-window rows use twoGroups for the layout and clip for whether the slot at index
        // holds a clip; the other windows ignore both.
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("twoGroups");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const int main = int(HelpWindow::Main);
        const QString slotClip = "CLICK = Paste\nRIGHT CLICK = Name/Color/Edit\n"
                                 "DRAG = Move/Delete/External Edit\nRIGHT DRAG = Copy";
        const QString secondGroup = "Drag clips from clipboard or other group area to store them here.\n\n"
                                    "Right Click to create text clip.";
        QTest::newRow("capture off") << main << "rf" << 0 << false << false << "Clip Capture Off"
                                     << "Click to turn capturing back on.";
        QTest::newRow("clipboard clip")
            << main << "clipframe" << 3 << false << true << "Clipboard Clip" << slotClip;
        QTest::newRow("empty clipboard slot")
            << main << "clipframe" << 3 << false << false << "Clipboard Area"
            << "Clips appear here whenever you cut or copy.\n\nWhen the clipboard is full (30 clips), the "
               "next clip "
               "causes the clipboard to scroll with the new clip being added at the end and the first clip "
               "being "
               "discarded.";
        // One key gives different help by state: a slot shows clip help or area help by clip, and
        // the centre column names a palette or a second group by twoGroups.
        QTest::newRow("palette 4 in Two Groups")
            << main << "p4frame" << 0 << true << true << "Palette Clip" << slotClip;
        QTest::newRow("empty palette 4 in Two Groups")
            << main << "p4frame" << 0 << true << false << "Palette Area"
            << "Drag Clips from group or other palette area to store them here.\n\nRight Click to create "
               "text clip.";
        QTest::newRow("centre clip in Two Groups")
            << main << "palframe" << 5 << true << true << "Library Group Clip" << slotClip;
        QTest::newRow("empty centre slot in Two Groups")
            << main << "palframe" << 5 << true << false << "Library Group Area" << secondGroup;
        QTest::newRow("empty palette slot") << main << "palframe" << 5 << false << false << "Palette Area"
                                            << "Drag Clips from clipboard or group area to store them "
                                               "here.\n\nRight Click to create text clip.";
        QTest::newRow("empty group slot in Two Groups")
            << main << "libframe" << 0 << true << false << "Library Group Area" << secondGroup;
        // Only the right-click line of a header changes with the column and the layout.
        QTest::newRow("palette header") << main << "allpals" << 0 << false << false << "Column Header"
                                        << "CLICK = Float column.\nRIGHT CLICK = Switch palette.\nDRAG = "
                                           "Move/Delete/Paste all.\nRIGHT DRAG = Copy all";
        QTest::newRow("centre header in Two Groups")
            << main << "allpals" << 0 << true << false << "Column Header"
            << "CLICK = Float column.\nRIGHT CLICK = Switch group.\nDRAG = Move/Delete/Paste all.\nRIGHT "
               "DRAG = Copy all";
        QTest::newRow("clipboard header") << main << "allclips" << 0 << false << false << "Column Header"
                                          << "CLICK = Float column.\nRIGHT CLICK = Show palette 4.\nDRAG = "
                                             "Move/Delete/Paste all.\nRIGHT DRAG = Copy all";
        QTest::newRow("favourite program button")
            << main << "mainmenu" << 3 << false << false << "Favourite Programs"
            << "Click to start program.\nDrag clip here to edit in program.\n\n"
               "You can set up which programs these buttons start from the Options window.";
        QTest::newRow("display mode button")
            << main << "mainmenu" << 11 << false << false << "Display Mode"
            << "Replaces palette area with a second group.\n\nAllows you to move clips between groups.\n"
               "Allows you to move groups between libraries.";
        // A key can have a title with empty text.
        QTest::newRow("group panel") << main << "picture2" << 0 << false << false << "Clip Group Controls"
                                     << "";
        QTest::newRow("paste method")
            << int(HelpWindow::Options) << "frame4" << 0 << false << false << "Paste Method Option"
            << "With Primary selected, the clipboard instructs your applications to paste its clips by "
               "simulating "
               "the keys Ctrl+V.The vast majority of programs work with this setting.\n\nIf you use a "
               "program that "
               "does not paste with the keys Ctrl+V, you can select the secondary mode. The program will "
               "then "
               "simulate Shift+Ins to paste its clips.";
        QTest::newRow("quick help option")
            << int(HelpWindow::Options) << "frame11" << 0 << false << false << "Quick help"
            << "When quick help is turned off, the help area on the main window becomes an easy hit minimize "
               "button.";
        QTest::newRow("graphic clip")
            << int(HelpWindow::Editor) << "pic" << 0 << false << false << "Graphic Clip"
            << "Cannot be edited here..\n\nUse clip name and color options.\n\n";
        QTest::newRow("spacing keys display")
            << int(HelpWindow::BulkPaste) << "display" << 0 << false << false
            << "Clip Spacing Keys - Examples"
            << "Use ENTER ENTER - To start a new paragraph with each clip in a word processor.\n"
               "Use TAB - To paste each clip into the next field in a data base.\n"
               "Use DOWN Arrow - To paste each clip into the next line of a table or spread sheet.\n";
        // FAQ answers have no title, and the key is the question's number.
        QTest::newRow("floating column answer") << int(HelpWindow::Faq) << "0" << 0 << false << false << ""
                                                << "Click on the column header.\n";
        QTest::newRow("keyboard answer starts")
            << int(HelpWindow::Faq) << "5" << 0 << false << false << ""
            << "To paste clips using the keyboard, you must first choose a function key to activate the "
               "clipboard. "
               "You select the function key in the options window. Move the mouse over the viewer area and "
               "click "
               "the button labeled Options\n\nNow, when you want to paste a clip, type your function key and "
               "the "
               "clipboard will appear over your work.\n\nOne of the columns has a letter or number to the "
               "left of "
               "the clip name. Type the letter to paste the clip\n\nIf the clip you want is not in the "
               "column with "
               "the letters, move the letters with the left and right arrows.\n\n";
    }
    void texts()
    {
        QFETCH(int, window);
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(bool, twoGroups);
        QFETCH(bool, clip);
        std::optional<HelpText> help;
        if (HelpWindow(window) == HelpWindow::Main) {
            // True only for the row's own slot, in any column, and never when the row has no clip.
            const auto hasClip = [clip, index](ColumnKind, int slot) { return clip && slot == index; };
            help = mainWindowHelp(key, index, {twoGroups, hasClip});
        } else {
            help = lookup(HelpWindow(window), key, index);
        }
        // QVERIFY returns from the test on failure, so help is never dereferenced empty below.
        QVERIFY(help);
        QTEST(help->title, "title");
        QTEST(help->text, "text");
    }

    void unknownKeysAndMenuButtonsWithoutEntryHaveNoHelp()
    {
        const MainHelpState state{false, [](ColumnKind, int) { return false; }};
        // The Help menu button sends a key but has no entry, a key the main window knows is
        // unknown to the Options table, and FAQ number 11 has no answer.
        QVERIFY(!mainWindowHelp("mainmenu", ControlPanel::Help, state));
        QVERIFY(!mainWindowHelp("nosuchkey", 0, state));
        QVERIFY(!optionsHelp("rf"));
        QVERIFY(!faqAnswer("11"));
    }

    // The routine answers once per control: again only for another key or
    // another index; an unknown key is remembered too.
    void routineRemembersTheLastKeyAndIndex()
    {
        int lookups = 0;
        // Counts calls to the lookup, so the test can tell a remembered answer from a fresh one.
        HelpRoutine routine([&](const QString &key, int) -> std::optional<HelpText> {
            ++lookups;
            if (key == "unknown")
                return std::nullopt;
            return HelpText{key, {}};
        });
        // Trace: a,3 looks up (1) and shows; a,3 again is remembered; a,4 looks up (2) and shows;
        // unknown looks up (3) and shows nothing; unknown again is remembered.
        QVERIFY(routine.show("a", 3));
        QVERIFY(!routine.show("a", 3));
        QVERIFY(routine.show("a", 4));
        QVERIFY(!routine.show("unknown"));
        QVERIFY(!routine.show("unknown"));
        QCOMPARE(lookups, 3);
        // After unknown, a,4 is a new key again and shows; reset then forgets it, so the same call
        // shows once more.
        QVERIFY(routine.show("a", 4));
        routine.reset();
        QVERIFY(routine.show("a", 4));
    }

    void pointerMovesExplainTheMainWindowsControls()
    {
        Rig rig;
        QLabel *slot3 = rig.edit.slotLabel(ColumnKind::Clipboard, 3);
        moveOver(slot3);
        QCOMPARE(rig.title(), QStringLiteral("Clipboard Area"));

        // Within the same slot nothing is drawn again; the next slot is.
        rig.edit.quickHelp().title()->setText("marker");
        // The marker tells whether help was redrawn; a second point in the same slot sends the
        // same key and index, so the marker stays.
        moveOver(slot3, Qt::NoModifier, {3, 3});
        QCOMPARE(rig.title(), QStringLiteral("marker"));
        moveOver(rig.edit.slotLabel(ColumnKind::Clipboard, 4));
        QCOMPARE(rig.title(), QStringLiteral("Clipboard Area"));

        // Shift, Ctrl or Alt held: the help stays as it is.
        for (Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
            // With a modifier held the move is ignored, so the group header does not replace the
            // clipboard help.
            moveOver(rig.edit.header(ColumnKind::Group), held);
            QCOMPARE(rig.title(), QStringLiteral("Clipboard Area"));
        }
        moveOver(rig.edit.header(ColumnKind::Group));
        QCOMPARE(rig.title(), QStringLiteral("Column Header"));

        // The Help button has no help: what was shown stays.
        moveOver(rig.edit.controlPanel().menuButton(ControlPanel::Help));
        QCOMPARE(rig.title(), QStringLiteral("Column Header"));
        moveOver(rig.edit.controlPanel().menuButton(ControlPanel::Find));
        QCOMPARE(rig.title(), QStringLiteral("Text Search"));

        // A drag blanks the help area; pointing at the same control again
        // changes nothing, pointing at another does.
        rig.edit.dropPanels().showTrash(true);
        // Showing the trash panel blanks the help by itself, without any move.
        QCOMPARE(rig.title(), QStringLiteral("Quick Help"));
        QCOMPARE(rig.text(), QString());
        rig.edit.dropPanels().hideAll();
        // The blanking did not forget Find as the last control, so pointing at it again leaves the
        // blank help.
        moveOver(rig.edit.controlPanel().menuButton(ControlPanel::Find), Qt::NoModifier, {2, 2});
        QCOMPARE(rig.title(), QStringLiteral("Quick Help"));
        moveOver(rig.edit.captureButton());
        QCOMPARE(rig.title(), QStringLiteral("Clip Capture On/Off"));

        // Quick help off: moves change nothing.
        rig.store.context.settings.record().quickHelpOff = 1;
        // The setting is changed in the record directly, and the very next move already obeys it.
        moveOver(rig.edit.slotLabel(ColumnKind::Group, 0));
        QCOMPARE(rig.title(), QStringLiteral("Clip Capture On/Off"));
    }

    void slotHelpFollowsTheClipAndTheLayout()
    {
        Rig rig;
        // Puts a clip in centre slot 2, so that slot shows clip help and slot 3 shows area help.
        rig.store.model.setSlot(ColumnKind::Centre, 2, {QStringLiteral("kept clip")});
        moveOver(rig.edit.slotLabel(ColumnKind::Centre, 2));
        QCOMPARE(rig.title(), QStringLiteral("Palette Clip"));
        moveOver(rig.edit.slotLabel(ColumnKind::Centre, 3));
        QCOMPARE(rig.title(), QStringLiteral("Palette Area"));
        // Switching the layout renames the same slot's help; moving from slot 3 back to 2 is a new
        // index, so it redraws.
        rig.store.libraries.twoGroups = true;
        moveOver(rig.edit.slotLabel(ColumnKind::Centre, 2));
        QCOMPARE(rig.title(), QStringLiteral("Library Group Clip"));
    }

    void clipEditorExplainsItsControls()
    {
        Rig rig;
        QtImageLibrary images;
        const QString folder = rig.dir.path() + "/";
        // A session for the first Palette 4 slot, with its files in the rig's temporary folder.
        ClipEditorSession session(ColumnKind::Palette4, 0, {folder + "4Pal0.img", folder + "4Pal0.tmb"});
        EditClip editor(session, rig.store.context.settings, images, folder);
        fixture::showActive(editor);
        verifyEveryKeyHasHelp(editor, HelpWindow::Editor);
        auto *title = control<QLabel>(editor, "HelpLabel(0)");
        moveOver(control(editor, "ClipName"));
        QCOMPARE(title->text(), QStringLiteral("Clip Name"));
        moveOver(control(editor, "ColorOption(3)"));
        QCOMPARE(title->text(), QStringLiteral("Clip Name Color"));
        editor.reject();
    }

    // The FAQ window turns quick help on, answers under the pointer, and
    // "Click here" opens the manual's first page and closes the window.
    void faqWindowAnswersAndOpensTheManual()
    {
        Rig rig;
        // Quick help starts off, both in the setting and on screen, so the checks below show that
        // showFaq turns it back on.
        rig.store.context.settings.record().quickHelpOff = 1;
        rig.edit.quickHelp().showHelp(false);
        rig.help.showFaq();
        QPointer<FAQForm> faq = rig.help.faqWindow();
        QVERIFY(faq && faq->isVisible());
        QCOMPARE(rig.store.context.settings.record().quickHelpOff, qint16(0));
        QVERIFY(rig.edit.quickHelp().helpShown());

        auto *answer = control<QLabel>(*faq, "HelpLabel");
        moveOver(faq->question(9));
        QVERIFY2(answer->text().startsWith("Palette 4 is normally behind the clipboard column."),
                 qPrintable(answer->text()));
        // Moves with Ctrl held, even onto question 2, leave the answer for question 9 in place.
        moveOver(faq->question(9), Qt::ControlModifier, {1, 1});
        moveOver(faq->question(2), Qt::ControlModifier);
        QVERIFY(answer->text().startsWith("Palette 4"));

        // A second request brings the same window up again.
        rig.help.showFaq();
        QCOMPARE(rig.help.faqWindow(), faq.data());

        // The link opens the first manual page through xdg-open and closes the window; QTRY_VERIFY
        // keeps the event loop running until the form is destroyed and the guarded pointer turns
        // null.
        QTest::mouseClick(faq->manualLink(), Qt::LeftButton);
        QTRY_VERIFY(faq.isNull());
        QCOMPARE(rig.store.fake.processes->started.size(), 1);
        const auto &start = rig.store.fake.processes->started.first();
        QCOMPARE(start.program, QStringLiteral("/usr/bin/xdg-open"));
        QCOMPARE(start.arguments, QStringList{rig.store.context.folders.programFolder + "Help/1.htm"});
    }

    // F1 in a modal window opens the FAQ window over it, and both take input.
    void f1InTheOptionsWindowOpensTheFaqWindow()
    {
        Rig rig;
        SettingsForm::driveNextShow([&](SettingsForm &form) {
            // Modal, as it runs in the program.
            form.hide();
            // Modality takes effect only when the window is shown, so the form is hidden, made
            // modal and then shown again.
            form.setWindowModality(Qt::ApplicationModal);
            fixture::showActive(form);
            QTest::keyClick(&form, Qt::Key_F1);
            FAQForm *faq = rig.help.faqWindow();
            QVERIFY(faq && faq->isVisible());
            // The FAQ window must take input despite the modal Options form.
            QVERIFY(!blockedByModal(faq));
            moveOver(control(form, "HelpOnOff"));
            QCOMPARE(control<QLabel>(form, "HelpLabel(0)")->text(), QStringLiteral("Quick help"));
            form.close();
        });
        rig.options.open();
        // The FAQ window outlives the Options form it was opened from.
        QVERIFY(rig.help.faqWindow()->isVisible());
    }

    // The Options window forgets its last key as it opens: the control
    // pointed at last time explains itself again.
    void reopenedOptionsWindowExplainsTheSameControlAgain()
    {
        Rig rig;
        for (int run = 0; run < 2; ++run) {
            SettingsForm::driveNextShow([&](SettingsForm &form) {
                fixture::showActive(form);
                auto *title = control<QLabel>(form, "HelpLabel(0)");
                // On the second run the marker would stay if the window still remembered
                // TrayOption(1) from the first.
                title->setText("marker");
                moveOver(control(form, "TrayOption(1)"));
                QCOMPARE(title->text(), QStringLiteral("Minimize Option"));
                form.close();
            });
            rig.options.open();
        }
    }

    // The More Options window explains its controls in its own help area,
    // and F1 there opens the FAQ window as in the Options window.
    void moreOptionsWindowExplainsItsControls()
    {
        Rig rig;
        bool shown = false;
        MoreOptionsForm::driveNextShow([&](MoreOptionsForm &form) {
            shown = true;
            fixture::showActive(form);
            auto *title = control<QLabel>(form, "HelpLabel(0)");
            moveOver(control(form, "ClearClipboardBtn"));
            QCOMPARE(title->text(), QStringLiteral("Clear Clipboard Column"));
            moveOver(control(form, "TerminalList"));
            QCOMPARE(title->text(), QStringLiteral("Pasting into Terminals"));
            // The second help label carries the entry's full text as its accessible description.
            QCOMPARE(control<QLabel>(form, "HelpLabel(1)")->accessibleDescription(),
                     moreOptionsHelp("terminals")->text);
            QTest::keyClick(&form, Qt::Key_F1);
            QVERIFY(rig.help.faqWindow() && rig.help.faqWindow()->isVisible());
            form.close();
        });
        SettingsForm::driveNextShow([](SettingsForm &form) {
            QTest::mouseClick(control(form, "MoreOptionsBtn"), Qt::LeftButton);
            form.close();
        });
        rig.options.open();
        QVERIFY(shown);
    }

    void aboutWindowShowsTheVersionAndOpensTheUpgradesPage()
    {
        Rig rig;
        QWidget &panel = rig.edit.controlPanel();
        QVERIFY(panel.isVisible());
        bool panelHidden = false;
        QString version;
        // showAbout does not return until the About window closes, so the checks run from a timer
        // that fires inside its event loop, and the link click lets it return.
        QTimer::singleShot(0, [&] {
            auto *about = qobject_cast<AboutForm *>(QApplication::activeModalWidget());
            QVERIFY(about);
            // The control panel is hidden while About is up and visible again afterwards.
            panelHidden = !panel.isVisible();
            version = control<QLabel>(*about, "VersionLabel")->text();
            QTest::mouseClick(about->upgradesLink(), Qt::LeftButton);
        });
        rig.help.showAbout();
        QVERIFY(panelHidden);
        QVERIFY(panel.isVisible());
        // "Version " alone is 8 characters, so at least one more must follow it.
        QVERIFY2(version.startsWith("Version ") && version.size() > 8, qPrintable(version));
        QCOMPARE(rig.store.fake.processes->started.size(), 1);
        QCOMPARE(rig.store.fake.processes->started.first().arguments,
                 QStringList{rig.store.context.folders.programFolder + "Help/upgrades.htm"});
    }

private:
    static bool blockedByModal(QWidget *window)
    {
        // A window a modal one blocks takes no input.
        const QWindow *modal = QGuiApplication::modalWindow();
        // True when some modal window other than window exists and window is neither it nor one of
        // its children or transients.
        return modal && modal != window->windowHandle() &&
               !modal->isAncestorOf(window->windowHandle(), QWindow::IncludeTransients);
    }
};

QTEST_MAIN(TestQuickHelp)
#include "tst_quickhelp.moc"
