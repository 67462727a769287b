/*
 * Tests the main window's menu buttons and keys over a fresh store in a temporary folder. The
 * window is wired to the capture poller, paste engine, group navigator, library actions and search
 * controller. Each case builds its own Rig, presses a menu button through MainControls or sends a
 * key to the EditWindow, and then checks three things: the column model's headers and pasting
 * keys, the settings record as saved on disk, and the state of the buttons. Nothing is shared
 * between cases, so their order does not matter.
 */
#include "StartedStore.h"

#include "app/LibraryActions.h"
#include "app/MainCaptureHost.h"
#include "app/MainControls.h"
#include "app/MainPasteHost.h"
#include "app/SearchController.h"
#include "capture/CapturePoller.h"
#include "library/GroupControls.h"
#include "library/GroupNavigator.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "paste/PasteEngine.h"
#include "search/FinderFrame.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {
// The main window with everything its menu and keys drive, on a fresh store.
struct Rig {
    QTemporaryDir dir;
    // Members are built in declaration order, so each part below is handed references to parts
    // already built above it; reordering these fields would pass unbuilt objects.
    StartedStore store{dir.path()};
    EditWindow edit{store.model};
    MainCaptureHost captureHost{edit};
    CapturePoller poller{store.context, store.model, *store.fake.platform, captureHost};
    MainPasteHost pasteHost{edit, poller};
    PasteEngine engine{store.context, *store.fake.platform, pasteHost};
    SlotReleaseHandler releases{store.context, store.libraries, store.model, engine};
    GroupNavigator navigator{store.context, store.libraries, store.model, *store.columns};
    GroupControls *groupControls = new GroupControls(navigator, 1, edit.groupPanel());
    LibraryActions actions{store.context, store.libraries, store.model, *store.columns, navigator, edit,
                           *store.fake.platform, poller};
    SearchController search{store.context, *store.columns, edit, poller, *store.fake.platform};
    MainControls controls{{store.context, store.libraries, store.model, *store.columns, edit, *store.fake.platform,
                           poller, navigator, *groupControls, actions, releases, search}};

    Rig()
    {
        edit.show();
        // Putting the pasting keys on column 1 and placing them gives the arrow test a known
        // start.
        store.model.pastingKeys = {1, 1};
        edit.pastingKeys().place();
    }
    QString centreHeader() const { return store.model.header(ColumnKind::Centre).caption; }
    qint16 savedPalette() const
    {
        // Reads the record back from the file rather than from memory, so a match proves the
        // palette was saved and not only switched. The saved number counts from zero: "Palette 2"
        // is saved as 1.
        return SettingsRecord::fromBytes(readWholeFile(store.context.settings.path())).currentPalette;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&edit, key, modifiers);
    }
};
} // namespace

class TestMainControls : public QObject
{
    Q_OBJECT
private slots:
    void switchPaletteCyclesAndIsSaved();
    void twoGroupsShowsASecondGroup();
    void arrowsMoveThePastingKeysRoundTheColumns();
    void escapeMinimizes();
    void holdFocusTurnsOnStartMinimized();
    void aSearchRightAfterACancelledOneRuns();
};

void TestMainControls::switchPaletteCyclesAndIsSaved()
{
    Rig rig;
    QCOMPARE(rig.centreHeader(), QStringLiteral("Palette 1"));
    // Three presses go from Palette 1 through 2 and 3 and back to 1, so there are three palettes
    // and the saved number wraps from 2 to 0.
    rig.controls.pressMenu(ControlPanel::SwitchPalette);
    QCOMPARE(rig.centreHeader(), QStringLiteral("Palette 2"));
    QCOMPARE(rig.savedPalette(), qint16(1));
    rig.key(Qt::Key_Shift); // Shift alone presses the same button
    QCOMPARE(rig.centreHeader(), QStringLiteral("Palette 3"));
    rig.controls.pressMenu(ControlPanel::SwitchPalette);
    QCOMPARE(rig.centreHeader(), QStringLiteral("Palette 1"));
    QCOMPARE(rig.savedPalette(), qint16(0));
}

void TestMainControls::twoGroupsShowsASecondGroup()
{
    Rig rig;
    // The centre column's library is the one "LastLib2.dat" names.
    QVERIFY(replaceFileContent(rig.store.context.folders.dataFolder + "LastLib2.dat", QByteArray("\x05\x00", 2)));
    QPushButton *twoGroups = rig.edit.controlPanel().menuButton(ControlPanel::TwoGroups);
    QPushButton *switchPalette = rig.edit.controlPanel().menuButton(ControlPanel::SwitchPalette);
    // After the press, the centre column must show library 5, the library that LastLib2.dat was
    // written to name above.
    rig.controls.pressMenu(ControlPanel::TwoGroups);
    QVERIFY(rig.store.libraries.twoGroups);
    QCOMPARE(rig.store.libraries.centre.library, 5);
    QCOMPARE(twoGroups->text(), QStringLiteral("Pallete and Group"));
    QVERIFY(!switchPalette->isEnabled());
    // In Two Groups the centre header shows the group's name instead of a palette caption.
    QCOMPARE(rig.centreHeader(), rig.store.libraries.centre.groupName.caption);
    QVERIFY(rig.centreHeader() != QStringLiteral("Palette 1"));
    rig.key(Qt::Key_Shift); // no palette switch in Two Groups
    QCOMPARE(rig.savedPalette(), qint16(0));
    rig.key(Qt::Key_Escape); // Esc leaves the mode, not the window
    QVERIFY(!rig.store.libraries.twoGroups);
    QVERIFY(!rig.edit.isMinimized());
    QCOMPARE(twoGroups->text(), QStringLiteral("Two Groups"));
    QVERIFY(switchPalette->isEnabled());
    QCOMPARE(rig.centreHeader(), QStringLiteral("Palette 1"));
    // Leaving the mode also hands control back to the right group column.
    QCOMPARE(rig.navigator.controlColumn(), GroupColumn::Right);
}

void TestMainControls::arrowsMoveThePastingKeysRoundTheColumns()
{
    Rig rig;
    // Left counts up and wraps from 3 to 1, Right counts down and wraps from 1 to 3. From column 1
    // that gives 2, 3, 1, then 3, 2.
    const QList<QPair<Qt::Key, qint16>> moves{
        {Qt::Key_Left, 2}, {Qt::Key_Left, 3}, {Qt::Key_Left, 1}, {Qt::Key_Right, 3}, {Qt::Key_Right, 2}};
    for (const auto &[key, column] : moves) {
        rig.key(key);
        QCOMPARE(rig.store.model.pastingKeys.current, column);
    }
}

void TestMainControls::escapeMinimizes()
{
    Rig rig;
    rig.key(Qt::Key_Escape);
    QVERIFY(rig.edit.isMinimized());
}

void TestMainControls::holdFocusTurnsOnStartMinimized()
{
    Rig rig;
    QCOMPARE(rig.store.context.settings.record().startMinimized, qint16(0));
    rig.controls.pressMenu(ControlPanel::SwitchPalette);
    // QTRY polls because the flag may be set only after the event loop runs. The saved record is
    // then read from the file to check that startMinimized was written as 1.
    QTRY_COMPARE(rig.store.context.settings.record().startMinimizedSet, qint16(1));
    const SettingsRecord saved = SettingsRecord::fromBytes(readWholeFile(rig.store.context.settings.path()));
    QCOMPARE(saved.startMinimized, qint16(1));
}

// The scan a cancel stopped may still be ending when the next search starts:
// that search runs, instead of waiting for a scan nobody awaits any more.
void TestMainControls::aSearchRightAfterACancelledOneRuns()
{
    Rig rig;
    const QString library = rig.store.context.folders.libraryFolder(3);
    QVERIFY(QDir().mkpath(library));
    QVERIFY(writePlainText(library + "Group7.4", "a needle in here"));
    QVERIFY(writeTextDescription(library + "Thumb7.4", "a needle in here"));
    QSignalSpy hits(&rig.search, &SearchController::hitShown);
    const auto search = [&rig] {
        rig.search.open();
        rig.edit.finder().text()->setText(QStringLiteral("needle"));
        rig.search.findNext();
    };
    search();
    rig.search.cancel();
    search();
    // Right after the second search starts it must already be searching, not queued behind the
    // scan the cancel stopped.
    QVERIFY(rig.search.isSearching());
    // Only one hit may arrive, within 20 seconds: the second search's. A hit from the cancelled
    // scan would make the count 2.
    QTRY_COMPARE_WITH_TIMEOUT(hits.size(), 1, 20000);
    // The hit names library 3 and the 7 and 4 of the Group7.4 and Thumb7.4 files written above.
    QCOMPARE(hits.first(), (QVariantList{3, 7, 4}));
}

QTEST_MAIN(TestMainControls)
#include "tst_maincontrols.moc"
