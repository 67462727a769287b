/*
 * Drives the library and group chooser form (LibForm) and its highlight editor (HighlightsForm)
 * with keys and mouse events, then checks what the form shows and what it writes back. Each test
 * starts from a ChooserFixture set up again in an emptied temporary folder. Some tests build
 * ChooserActions, ChooserState and LibForm directly and show the form without a modal loop. Others
 * call runChooser, which runs the form modally, so the interaction must be queued first with
 * whenShown. Results are read from the form's labels, the ChooserState, the fixture's column state
 * and the files in the library and data folders.
 */
#include "ChooserFixture.h"
#include "library/HighlightsForm.h"
#include "library/LibForm.h"
#include "library/PointerMark.h"
#include "library/RunChooser.h"
#include "mainwindow/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace rovan;
using namespace rovan::fixture;

// Acts on the next modal window of type T as soon as it shows: a modal
// window runs its own event loop, so the test reaches it from a timer.
// Gives up after a bound and closes what is left open, so a test never hangs.
template <typename T>
static void whenShown(std::function<void(T *)> action)
{
    // The timer has no parent because the lambda outlives this function; both exit branches
    // schedule its deletion.
    auto *timer = new QTimer;
    // The counter is shared so every copy of the lambda sees one count across ticks; at 500 tries
    // of 10 ms each, the helper gives up after about five seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
            window && window->isVisible()) {
            // The timer is stopped before the action runs, so a nested event loop spun by the
            // action cannot fire this handler a second time.
            timer->deleteLater();
            timer->stop();
            // The QPointer tells whether the action destroyed the window, so the visibility check
            // below never touches a deleted widget.
            QPointer<T> shown(window);
            action(window);
            // A check that failed inside the action leaves the window open.
            if (shown && shown->isVisible())
                shown->reject();
        } else if (++*tries > 500) {
            timer->deleteLater();
            timer->stop();
            // Any modal dialog still up after the bound is rejected, whatever its type, so the
            // blocked exec returns and the test ends instead of hanging.
            if (auto *stuck = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                stuck->reject();
        }
    });
    // Polling must start before the caller enters the modal loop, which is why each test calls
    // whenShown before runChooser or before the click that opens the editor.
    timer->start(10);
}

// Sends the event straight to the widget without moving the real cursor, so hover and drag
// sequences replay the same way on every run.
static void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    // The local position is derived from the global one, so a drag can name a point over another
    // widget while the pressed widget still receives the events.
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class TestLibraryChooser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt in init before every test, so no test sees column or model state left by an earlier
    // one.
    std::unique_ptr<ChooserFixture> m_fixture;
    ChooserFixture &f() { return *m_fixture; }

private slots:
    void init()
    {
        // Emptying and recreating the folder gives each test the same starting files; the
        // QTemporaryDir itself lives for the whole run.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_fixture = std::make_unique<ChooserFixture>();
        QVERIFY(f().setUp(m_dir.path()));
    }

    void entriesShowNamesAndHighlights()
    {
        // The current entry here is 0, so only hotkey(0) takes the highlight colour, while
        // hotkey(2) stays white.
        ChooserActions actions(ChooserMode::RightLibrary, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        QCOMPARE(form.windowTitle(), " Rovan Clipboard - Selecting library for right column");
        QCOMPARE(form.item(0)->text(), kWork.name);
        QVERIFY(form.item(0)->font().bold());
        QVERIFY(!form.item(0)->font().italic());
        QCOMPARE(form.item(2)->text(), kLetters.name);
        QVERIFY(form.item(2)->font().italic());
        QCOMPARE(form.item(2)->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(form.item(2)->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(form.item(5)->text().isEmpty());
        QCOMPARE(form.item(5)->palette().color(QPalette::Window), QColor(Qt::white));
        // Number labels are one-based: index 99 reads "100".
        QCOMPARE(form.hotkey(99)->text(), "100");
        // The current entry's number is drawn in the highlight colours, no other.
        QCOMPARE(form.hotkey(0)->palette().color(QPalette::Window),
                 form.palette().color(QPalette::Highlight));
        QCOMPARE(form.hotkey(2)->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!form.hotkey(0)->font().bold());
        // Each number label sits just left of its name: 3048 + 348 = 3396, leaving 12 twips before
        // the name at 3408.
        QCOMPARE(form.item(26)->geometry(), twipsRect(3408, 360, 2448, 288));
        QCOMPARE(form.hotkey(26)->geometry(), twipsRect(3048, 360, 348, 288));
        // In the units passed to px, the pointer's left edge is 492 + 2448 - 384 = 2556 and its
        // top is 60 - 60 = 0, the same 60-unit lift checked against item 9 in
        // typedNumberAndEnterChooses.
        QCOMPARE(form.pointer()->geometry(), QRect(px(492 + 2448 - 384), px(60 - 60), px(384), px(384)));
    }

    void hoverShowsHelpAndHighlight()
    {
        // Hovering a name gives the click-or-drag help and highlights that item. Moving onto a
        // number label swaps the help text and takes the hover highlight off item 10.
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        const QPoint over = form.item(10)->mapToGlobal(QPoint(5, 5));
        sendMouse(form.item(10), QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
        QCOMPARE(form.helpLabel()->text(), " CLICK = Select Group. DRAG = Arrange.");
        QCOMPARE(form.item(10)->palette().color(QPalette::Window), form.palette().color(QPalette::Highlight));
        sendMouse(form.hotkey(40), QEvent::MouseMove, form.hotkey(40)->mapToGlobal(QPoint(2, 2)),
                  Qt::NoButton, Qt::NoButton);
        QCOMPARE(form.helpLabel()->text(), " CLICK names or numbers to select group.");
        QCOMPARE(form.item(10)->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    }

    void typedNumberAndEnterChooses()
    {
        QWidget main;
        // Typing 1 then 0 makes 10, which points at index 9 because typed numbers are one-based.
        // The pointer's top sits px(60) above that item. Keypad Enter also accepts.
        whenShown<LibForm>([](LibForm *form) {
            for (Qt::Key key : {Qt::Key_1, Qt::Key_0})
                QTest::keyClick(form, key);
            QVERIFY(form->pointer()->isVisible());
            QCOMPARE(form->pointer()->y(), form->item(9)->y() - px(60));
            QTest::keyClick(form, Qt::Key_Enter, Qt::KeypadModifier);
        });
        // runChooser blocks in the modal form until the queued action closes it.
        const ChooserOutcome outcome =
            runChooser(&main, ChooserMode::RightGroup, f().context, f().columns, false);
        // Choosing a group does not ask for the group chooser next, unlike choosing a library in
        // clickOnALibraryNumberChoosesAndAsksForTheGroupChooser.
        QVERIFY(!outcome.groupChooserNext);
        QCOMPARE(f().libraries.right.group, 9);
        // The choice is kept as a single number in library 0's last-group file.
        QCOMPARE(readWholeFile(f().lib(0) + kLastGroupName), oneNumber(9));
    }

    void escKeepsTheCurrentEntry()
    {
        QWidget main;
        // Slot 0 gets a stale caption first. Finding clip 0 of group 1 there afterwards shows that
        // the column holds group 1's clips again after Escape.
        f().model.setSlot(ColumnKind::Group, 0, {QStringLiteral("stale"), kWhite});
        whenShown<LibForm>([](LibForm *form) {
            // The typed 3 is dropped by Escape, so group 1 stays chosen.
            QTest::keyClick(form, Qt::Key_3);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        runChooser(&main, ChooserMode::RightGroup, f().context, f().columns, false);
        QCOMPARE(f().libraries.right.group, 1);
        QCOMPARE(f().model.slot(ColumnKind::Group, 0).caption, clipName(1, 0));
    }

    void zeroHidesThePointerAndEnterKeepsTheCurrent()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        // Typing 0 clears the pointer. Return with no pointed entry accepts and keeps the current
        // entry, 1.
        QTest::keyClick(&form, Qt::Key_0);
        QVERIFY(!form.pointer()->isVisible());
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(state.chosenEntry(), 1);
    }

    void clickOnALibraryNumberChoosesAndAsksForTheGroupChooser()
    {
        QWidget main;
        // In CentreLibrary mode, a left click on number label 2 chooses library 2 and closes the
        // form with no Enter.
        whenShown<LibForm>([](LibForm *form) { QTest::mouseClick(form->hotkey(2), Qt::LeftButton); });
        const ChooserOutcome outcome =
            runChooser(&main, ChooserMode::CentreLibrary, f().context, f().columns, false);
        // Choosing a library asks the caller to open the group chooser next.
        QVERIFY(outcome.groupChooserNext);
        QCOMPARE(f().libraries.centre.library, 2);
        QCOMPARE(readWholeFile(f().dataFolder() + kLastLibrary2Name), oneNumber(2));
    }

    void pressOnABlankEntryAndMoveChoosesNothing()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        // Entry 30 is blank. A press followed by even a one-pixel move and a release chooses
        // nothing, and the form stays open.
        QLabel *blank = form.item(30);
        const QPoint at = blank->mapToGlobal(QPoint(5, 5));
        sendMouse(blank, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(blank, QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(blank, QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
        QVERIFY(form.isVisible());
        // A plain click on the same blank entry does choose it and closes the form.
        QTest::mouseClick(blank, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(state.chosenEntry(), 30);
    }

    void draggingAGroupOntoAFreeOneMovesIt()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        // Drags group 1 in two moves, px(20) to the side and then onto item 7, a free slot.
        QLabel *source = form.item(1);
        const QPoint from = source->mapToGlobal(QPoint(5, 5));
        const QPoint to = form.item(7)->mapToGlobal(QPoint(5, 5));
        sendMouse(source, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(source, QEvent::MouseMove, from + QPoint(px(20), 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(source, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(source, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QVERIFY(form.isVisible());
        QCOMPARE(form.item(7)->text(), kDrafts.name);
        QVERIFY(form.item(1)->text().isEmpty());
        // The group's files now sit under group 7. Because group 1 was current, the current group
        // follows it to 7.
        QVERIFY(QFile::exists(f().lib(0) + ClipFiles::groupData(7, 3)));
        QCOMPARE(f().libraries.right.group, 7);
        // Onto a group that holds clips: nothing moves.
        sendMouse(form.item(7), QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton);
        sendMouse(form.item(7), QEvent::MouseMove, form.item(10)->mapToGlobal(QPoint(5, 5)), Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(form.item(7), QEvent::MouseButtonRelease, form.item(10)->mapToGlobal(QPoint(5, 5)),
                  Qt::LeftButton, Qt::NoButton);
        QCOMPARE(form.item(7)->text(), kDrafts.name);
        QCOMPARE(form.item(10)->text(), kTen.name);
        QVERIFY(form.isVisible());
    }

    void rightClickEditsTheHighlight()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        QPoint placed;
        // The editor opens pre-filled from entry 1 (kDrafts: italic, colour option 6). It is
        // renamed, italic is turned off and option 9 is picked. Return on BoldCheck closes it with
        // these changes.
        whenShown<HighlightsForm>([&placed](HighlightsForm *editor) {
            placed = editor->pos();
            auto *text = editor->findChild<QLineEdit *>("Text1");
            QCOMPARE(text->text(), kDrafts.name);
            QVERIFY(editor->findChild<QCheckBox *>("ItalicCheck")->isChecked());
            QVERIFY(editor->findChild<QPushButton *>("ColorOption(6)")->isChecked());
            text->setText("Renamed");
            editor->findChild<QCheckBox *>("ItalicCheck")->click();
            editor->findChild<QPushButton *>("ColorOption(9)")->click();
            QTest::keyClick(editor->findChild<QCheckBox *>("BoldCheck"), Qt::Key_Return);
        });
        QTest::mouseClick(form.item(1), Qt::RightButton);
        QVERIFY(form.isVisible());
        // The editor's top-left is the form's top-left plus the item's offset within the form.
        QCOMPARE(placed, form.geometry().topLeft() + form.item(1)->pos());
        QCOMPARE(form.item(1)->text(), "Renamed");
        QVERIFY(form.item(1)->font().bold());
        QVERIFY(!form.item(1)->font().italic());
        QCOMPARE(form.item(1)->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
        // The stored colour 0x000000FF shows on screen as QColor(0xFF, 0, 0), so red is held in
        // the low byte.
        QCOMPARE(catalogueRecord(readWholeFile(f().lib(0) + kGroupCatalogueName), 1),
                 encodeCatalogueEntry({"Renamed", {-1, 0, 0x000000FF}}));
    }

    void editorClosedWithoutOkChangesNothingAndMeetsTheBottom()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        // Snapshot of the catalogue bytes, to prove that a rejected editor writes nothing.
        const QByteArray before = readWholeFile(f().lib(0) + kGroupCatalogueName);
        QRect placed;
        whenShown<HighlightsForm>([&placed](HighlightsForm *editor) {
            placed = editor->frameGeometry();
            editor->findChild<QLineEdit *>("Text1")->setText("Lost");
            editor->reject();
        });
        // Entry 24 (10 + 14) is low in the form; the editor's frame bottom is expected to equal
        // the form's, not to reach below it.
        QTest::mouseClick(form.item(10 + 14), Qt::RightButton);
        QCOMPARE(placed.bottom(), form.frameGeometry().bottom());
        QVERIFY(form.item(24)->text().isEmpty());
        QCOMPARE(readWholeFile(f().lib(0) + kGroupCatalogueName), before);
    }

    void clearedNameBecomesUntitled()
    {
        ChooserActions actions(ChooserMode::RightGroup, f().context, f().columns);
        ChooserState state(actions.currentEntry(), actions.loadEntries());
        LibForm form(actions, state);
        form.show();
        // A cleared name accepted with OK is stored as "Untitled". A right click on a number label
        // opens the same editor as one on a name.
        whenShown<HighlightsForm>([](HighlightsForm *editor) {
            editor->findChild<QLineEdit *>("Text1")->clear();
            editor->findChild<QPushButton *>("OKBtn")->click();
        });
        QTest::mouseClick(form.hotkey(10), Qt::RightButton);
        QCOMPARE(form.item(10)->text(), "Untitled");
        QVERIFY(form.isVisible());
    }
};

// QTEST_MAIN makes a QApplication, which these widget tests need.
QTEST_MAIN(TestLibraryChooser)
#include "tst_librarychooser.moc"
