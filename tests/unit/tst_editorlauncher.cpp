/*
 * Tests the path from a right release on a slot, through the clip editor, and back into the column
 * model. Rig extends PasteRig: it writes one text clip named "first" into clipboard slot 0, loads
 * every column, starts a CapturePoller over fake hosts, and connects a SlotReleaseHandler to the
 * editor with wireClipEditor. Each test sets a driveNextShow callback that acts inside the open
 * editor and then calls release. The checks after release see the state once the editor has
 * closed.
 */
#include "FakeCaptureHost.h"
#include "PasteRig.h"
#include "app/EditorLauncher.h"
#include "editor/EditClip.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "platform/QtImageLibrary.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace rovan;

// A right release on a slot opens the editor on it; capture waits while a
// clip of the clipboard column is open, whichever way the editor closes.
class TestEditorLauncher : public QObject
{
    Q_OBJECT

    struct Rig : PasteRig {
        LibraryState libraries;
        ColumnModel model;
        // Built from context, libraries and model, so it must be declared after them to be
        // initialised after them.
        ColumnState columns{context, libraries, model};
        FakeHost host;
        QtImageLibrary images;
        QWidget main;
        std::unique_ptr<CapturePoller> poller;
        std::unique_ptr<SlotReleaseHandler> releases;

        Rig()
        {
            fake.platform->images = std::make_unique<QtImageLibrary>();
            const QString clips = context.folders.clipsFolder;
            // The clip is written before loadAllColumns, so the model starts with "first" in
            // clipboard slot 0.
            SnapshotWriter writer(clips + ClipFiles::clipboardData(0));
            writer.appendRecord(kFormatText, {}, QByteArray("first\0", 6));
            writer.finish(1);
            writeTextDescription(clips + ClipFiles::clipboardDescription(0), QStringLiteral("first"));
            columns.loadAllColumns();
            // The poller and the release handler are created after loading, over the filled model;
            // wireClipEditor then joins the release handler to the editor, the columns and the
            // poller.
            poller = std::make_unique<CapturePoller>(context, model, *fake.platform, host);
            poller->start();
            releases = std::make_unique<SlotReleaseHandler>(context, libraries, model, *engine);
            wireClipEditor(*releases, &main, context, columns, *poller, images);
        }
    };

private slots:
    void captureWaitsWhileAClipIsEdited_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("save");
        QTest::newRow("clipboard clip saved") << 1 << true;
        QTest::newRow("clipboard clip cancelled") << 1 << false;
        QTest::newRow("palette 4 clip saved") << 4 << true;
    }

    void captureWaitsWhileAClipIsEdited()
    {
        QFETCH(int, kind);
        QFETCH(bool, save);
        Rig rig;
        const auto column = ColumnKind(kind);
        const SlotView before = rig.model.slot(column, 0);
        bool heldWhileOpen = false;
        // Neither 0 nor 1, so the check fails if the callback never ran.
        int lastSlotWhileOpen = -2;
        QString openedOn;
        EditClip::driveNextShow([&](EditClip &editor) {
            openedOn = editor.findChild<QLineEdit *>("ClipName")->text();
            // Read while the editor is open: capture must be held.
            heldWhileOpen = rig.poller->captureHeld();
            rig.fake.clipboard->copy({{kFormatText, {}, QByteArray("copied meanwhile\0", 17)}});
            // One poll is driven by hand with a new copy on the fake clipboard; because capture is
            // held, lastUsedSlot must stay 0.
            rig.poller->tick();
            lastSlotWhileOpen = rig.model.lastUsedSlot;
            editor.findChild<QLineEdit *>("ClipName")->setText("Edited");
            if (save)
                QTest::mouseClick(editor.findChild<QPushButton *>("SaveBtn"), Qt::LeftButton);
        });
        // The callback runs during this call, so by the time it returns the editor has closed and
        // capture is released again.
        rig.releases->release(column, 0, MouseButton::Right, false);

        QCOMPARE(openedOn,
                 column == ColumnKind::Clipboard ? QStringLiteral("first") : QStringLiteral("Untitled"));
        // No clip moves while any clip is open: the copy waits, and is kept.
        QVERIFY(heldWhileOpen);
        QCOMPARE(lastSlotWhileOpen, 0);
        QVERIFY(!rig.poller->captureHeld());
        // The held copy is taken by later polls, so the test waits until it lands and lastUsedSlot
        // becomes 1.
        QTRY_COMPARE(rig.model.lastUsedSlot, 1); // what was copied meanwhile is kept
        // A cancelled edit leaves the slot exactly as it was; a save shows "Edited" on white.
        QCOMPARE(rig.model.slot(column, 0), save ? SlotView({"Edited", kWhite}) : before);
    }

    // Both group columns show one group: a clip written in the editor into
    // an empty slot of one shows in the other too, so a drop there asks
    // before it overwrites.
    void aSavedClipShowsInEveryColumnOfItsGroup()
    {
        Rig rig;
        // With two groups, the Centre column shows the right-hand library's group, so both group
        // columns point at one location.
        rig.columns.setTwoGroups(true);
        rig.columns.showLibrary(GroupColumn::Centre, rig.libraries.right.library, rig.libraries.right.group);
        QCOMPARE(rig.columns.location(ColumnKind::Centre), rig.columns.location(ColumnKind::Group));
        EditClip::driveNextShow([&](EditClip &editor) {
            editor.findChild<QPlainTextEdit *>("Text1(0)")->setPlainText("written here");
            editor.findChild<QLineEdit *>("ClipName")->setText("Fresh");
            QTest::mouseClick(editor.findChild<QPushButton *>("SaveBtn"), Qt::LeftButton);
        });
        // Slot 4 of the group column starts empty; the editor writes a new clip into it.
        rig.releases->release(ColumnKind::Group, 4, MouseButton::Right, false);

        QCOMPARE(rig.model.slot(ColumnKind::Group, 4).caption, QStringLiteral("Fresh"));
        // The caption shows in Centre as well, so a later drop on that slot there sees it as
        // filled.
        QCOMPARE(rig.model.slot(ColumnKind::Centre, 4).caption, QStringLiteral("Fresh"));
    }
};

QTEST_MAIN(TestEditorLauncher)
#include "tst_editorlauncher.moc"
