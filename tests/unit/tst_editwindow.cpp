/*
 * Tests the EditWindow main form against a ColumnModel. It checks the design geometry, given in
 * twips and converted by px and twipsRect, and the drop targets that ColumnDragDrop finds under
 * given points. Other tests cover labels that follow model changes, the pasting-key column, the
 * capture, indirect-paste and form-fill controls with their signals, the rule that a click needs
 * its own press, bold names, and the program icon. Only the hit-testing and press-and-release
 * tests show the window; the others work on it unshown.
 */
#include "app/ProgramIcon.h"
#include "mainwindow/ColumnDragDrop.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

class TestEditWindow : public QObject
{
    Q_OBJECT
private slots:
    void designGeometry()
    {
        ColumnModel model;
        EditWindow edit(model);
        // The window is 11940×8136 twips. Columns are 2712 wide at x 0, 2736 and 5472, a step of
        // 2736, which is 2712 plus a 24-twip gap.
        QCOMPARE(edit.size(), QSize(px(11940), px(8136)));
        QCOMPARE(edit.columnFrame(ColumnKind::Clipboard)->geometry(), twipsRect(0, 0, 2712, 8100));
        QCOMPARE(edit.columnFrame(ColumnKind::Centre)->geometry(), twipsRect(2736, 0, 2712, 8100));
        QCOMPARE(edit.columnFrame(ColumnKind::Group)->geometry(), twipsRect(5472, 0, 2712, 8100));
        // Palette4's frame starts at 12000 twips, below the window's 8136-twip height.
        QCOMPARE(edit.columnFrame(ColumnKind::Palette4)->geometry().top(), px(12000));
        QCOMPARE(edit.header(ColumnKind::Clipboard)->geometry(), twipsRect(36, 36, 2568, 336));
        QCOMPARE(edit.header(ColumnKind::Group)->geometry(), twipsRect(36, 36, 2568, 324));
        QCOMPARE(edit.slotLabel(ColumnKind::Group, 0)->geometry(), twipsRect(36, 432, 2568, 240));
        // Slots are 240 tall and 252 apart: slot 29 starts at 432 + 252 × 29 = 7740.
        QCOMPARE(edit.slotLabel(ColumnKind::Clipboard, 29)->geometry(), twipsRect(36, 7740, 2568, 240));
        QCOMPARE(edit.header(ColumnKind::Clipboard)->text(), QStringLiteral("Clipboard"));
        QCOMPARE(edit.header(ColumnKind::Palette4)->text(), QStringLiteral("Palette 4"));
    }

    // What lies under a drop: slots, frames and headers, the panels a drag
    // brings, and never a pasting key.
    void dropTargetsUnderThePointer()
    {
        ColumnModel model;
        EditWindow edit(model);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        DropPanels &panels = edit.dropPanels();
        ColumnDragDrop &dragDrop = edit.dragDrop();
        const auto at = [&](QWidget *widget) { return widget->mapTo(&edit, widget->rect().center()); };

        QCOMPARE(dragDrop.targetAt(at(panels.trash())).type,
                 DropTarget::None); // hidden: the group panel beneath
        // showTrash(false) shows the trash together with the bulk-spacing panel and not the
        // edit-in panel; showTrash(true) swaps these two panels.
        panels.showTrash(false);
        QVERIFY(panels.trash()->isVisible() && panels.bulkPanel()->isVisible() &&
                !panels.editIn()->isVisible());
        QCOMPARE(dragDrop.targetAt(at(panels.trash())).type, DropTarget::Delete);
        QCOMPARE(dragDrop.targetAt(at(panels.bulkLastSpacing())).type, DropTarget::BulkLastSpacing);
        QCOMPARE(dragDrop.targetAt(at(panels.bulkChoosingSpacing())).type, DropTarget::BulkChoosingSpacing);
        panels.showTrash(true);
        QVERIFY(panels.editIn()->isVisible() && !panels.bulkPanel()->isVisible());
        panels.hideAll();
        QVERIFY(!panels.trash()->isVisible() && !panels.editIn()->isVisible());

        const DropTarget slot = dragDrop.targetAt(at(edit.slotLabel(ColumnKind::Centre, 7)));
        QCOMPARE(slot.type, DropTarget::Slot);
        QCOMPARE(slot.column, ColumnKind::Centre);
        QCOMPARE(slot.slot, 7);
        QCOMPARE(dragDrop.targetAt(at(edit.header(ColumnKind::Group))).type, DropTarget::Column);
        // After place(), the keys are found as visible labels carrying a pastingKey property in
        // the Clipboard frame; a point on one must give no target.
        model.pastingKeys = {1, 1};
        edit.pastingKeys().place();
        const QWidget *key = nullptr;
        for (const QLabel *label : edit.columnFrame(ColumnKind::Clipboard)->findChildren<QLabel *>())
            if (label->property("pastingKey").isValid() && label->isVisible())
                key = label;
        QVERIFY(key);
        QCOMPARE(dragDrop.targetAt(key->mapTo(&edit, key->rect().center())).type, DropTarget::None);
    }

    void smallFontLayoutLeavesPalette4Alone()
    {
        ColumnModel model;
        EditWindow edit(model);
        edit.applySmallFontLayout();
        for (ColumnKind kind : {ColumnKind::Clipboard, ColumnKind::Centre, ColumnKind::Group})
            QCOMPARE(edit.slotLabel(kind, 5)->height(), px(250));
        QCOMPARE(edit.slotLabel(ColumnKind::Palette4, 5)->height(), px(240));
    }

    void slotsFollowTheModel()
    {
        ColumnModel model;
        EditWindow edit(model);
        model.setSlot(ColumnKind::Centre, 4, {QStringLiteral("Pal clip"), 0x000000FF});
        QLabel *label = edit.slotLabel(ColumnKind::Centre, 4);
        QCOMPARE(label->text(), QStringLiteral("Pal clip"));
        // 0x000000FF is red under the 0x00BBGGRR layout: low byte red.
        QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 0, 0));
        model.setHeader(ColumnKind::Group, {QStringLiteral("Letters"), 0x00C0FFC0, true, true});
        QLabel *header = edit.header(ColumnKind::Group);
        QCOMPARE(header->text(), QStringLiteral("Letters"));
        QCOMPARE(header->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        QVERIFY(header->font().bold());
        QVERIFY(header->font().italic());
        model.setFrameColour(ColumnKind::Group, 0x00FF8080);
        // 0x00FF8080 has its high byte in the blue position, giving QColor(0x80, 0x80, 0xFF).
        QCOMPARE(edit.columnFrame(ColumnKind::Group)->palette().color(QPalette::Window),
                 QColor(0x80, 0x80, 0xFF));
        // kButtonFace makes the frame use the window's own button colour rather than a fixed one.
        model.setFrameColour(ColumnKind::Group, kButtonFace);
        QCOMPARE(edit.columnFrame(ColumnKind::Group)->palette().color(QPalette::Window),
                 edit.palette().color(QPalette::Button));
    }

    void nameDisplays()
    {
        ColumnModel model;
        EditWindow edit(model);
        model.setNameDisplays({QStringLiteral("Group A"), {1, 0, 0x0000FFFF}}, {QStringLiteral("Lib B"), {}},
                              QStringLiteral("/Data/Lib3"));
        QCOMPARE(edit.shownGroupName()->text(), QStringLiteral("Group A"));
        QVERIFY(edit.shownGroupName()->font().bold());
        // 0x0000FFFF puts FF in red and green, so the name shows on yellow.
        QCOMPARE(edit.shownGroupName()->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(edit.shownLibraryName()->text(), QStringLiteral("Lib B"));
        QCOMPARE(edit.shownFolder()->text(), QStringLiteral("/Data/Lib3"));
    }

    void pastingKeysNarrowTheSlots()
    {
        ColumnModel model;
        EditWindow edit(model);
        model.pastingKeys.requested = qint16(ColumnKind::Group);
        edit.pastingKeys().place();
        QCOMPARE(model.pastingKeys.current, qint16(ColumnKind::Group));
        QLabel *slot = edit.slotLabel(ColumnKind::Group, 7);
        // Keys take the start of the row: the slot moves from x 36 to 288 and shrinks by the same
        // 252 twips, 2568 − 252 = 2316.
        QCOMPARE(slot->x(), px(288));
        QCOMPARE(slot->width(), px(2316));
        QCOMPARE(edit.pastingKeys().label(ColumnKind::Group, 7)->text(), QStringLiteral(" H"));
        QCOMPARE(edit.pastingKeys().label(ColumnKind::Group, 29)->text(), QStringLiteral(" 4"));
        // Each key label sits where its slot used to start, here row 29 at y 432 + 252 × 29.
        QCOMPARE(edit.pastingKeys().label(ColumnKind::Group, 29)->geometry().topLeft(),
                 twipsRect(36, 432 + 252 * 29, 0, 0).topLeft());
        QCOMPARE(edit.slotLabel(ColumnKind::Clipboard, 7)->width(), px(2568));

        model.pastingKeys.requested = qint16(ColumnKind::Clipboard);
        // Moving the keys to Clipboard restores the Group slot's full geometry, narrows the
        // Clipboard slot and hides the Group keys.
        edit.pastingKeys().move();
        QCOMPARE(slot->geometry(), twipsRect(36, 432 + 252 * 7, 2568, 240));
        QCOMPARE(edit.slotLabel(ColumnKind::Clipboard, 7)->x(), px(288));
        QVERIFY(!edit.pastingKeys().label(ColumnKind::Group, 0)->isVisibleTo(&edit));

        // 0x008080FF gives red FF, green 80 and blue 80.
        model.setPastingKeyColour(0x008080FF);
        QCOMPARE(edit.pastingKeys().label(ColumnKind::Clipboard, 3)->palette().color(QPalette::Window),
                 QColor(0xFF, 0x80, 0x80));
        edit.pastingKeys().remove();
        // remove() puts the slot back at its full width.
        QCOMPARE(edit.slotLabel(ColumnKind::Clipboard, 7)->geometry(),
                 twipsRect(36, 432 + 252 * 7, 2568, 240));
    }

    void captureSwitchLook()
    {
        ColumnModel model;
        EditWindow edit(model);
        QSignalSpy toggles(&edit, &EditWindow::captureToggleRequested);
        // Clicking the button only requests a toggle; the look changes only when showCaptureOff is
        // called.
        QTest::mouseClick(edit.captureButton(), Qt::LeftButton);
        QCOMPARE(toggles.size(), 1);
        edit.showCaptureOff(true);
        QCOMPARE(edit.captureButton()->text(), QStringLiteral("Turn Clip Capture On"));
        QCOMPARE(edit.captureButton()->palette().color(QPalette::Button), QColor(255, 0, 0));
        QVERIFY(edit.redFrown(0)->isVisibleTo(&edit) || !edit.redFrown(0)->isHidden());
        QVERIFY(!edit.redFrown(1)->isHidden());
        // The red frown requests the same toggle as the button.
        QTest::mouseClick(edit.redFrown(0), Qt::LeftButton);
        QCOMPARE(toggles.size(), 2);
        edit.showCaptureOff(false);
        QCOMPARE(edit.captureButton()->text(), QStringLiteral("Turn Clip Capture Off"));
        QVERIFY(edit.redFrown(0)->isHidden());
    }

    void indirectFacesAndFormFillSwitch()
    {
        ColumnModel model;
        EditWindow edit(model);
        QSignalSpy direct(&edit, &EditWindow::directPasteRequested);
        QSignalSpy formFill(&edit, &EditWindow::formFillChosen);
        edit.showIndirectFaces(true);
        QVERIFY(!edit.indirectFace(0)->isHidden());
        QVERIFY(!edit.indirectFace(1)->isHidden());
        QCOMPARE(edit.indirectFace(0)->toolTip(),
                 QStringLiteral(" Indirect Paste Mode is selected. Click for direct. "));
        // Clicking an indirect face asks for direct paste.
        QTest::mouseClick(edit.indirectFace(1), Qt::LeftButton);
        QCOMPARE(direct.size(), 1);

        const QColor face = edit.palette().color(QPalette::Button);
        QCOMPARE(edit.pasteOrFillButton(0)->palette().color(QPalette::Button), QColor(0, 255, 0));
        // Clicking button 1 reports formFillChosen with true; the colours change only once
        // showFormFill is called, with button 0 back to the face colour and button 1 red.
        QTest::mouseClick(edit.pasteOrFillButton(1), Qt::LeftButton);
        QCOMPARE(formFill.size(), 1);
        QCOMPARE(formFill[0][0].toBool(), true);
        edit.showFormFill(true);
        QCOMPARE(edit.pasteOrFillButton(0)->palette().color(QPalette::Button), face);
        QCOMPARE(edit.pasteOrFillButton(1)->palette().color(QPalette::Button), QColor(255, 0, 0));
    }

    void slotReleaseReported()
    {
        ColumnModel model;
        EditWindow edit(model);
        QSignalSpy releases(&edit, &EditWindow::slotReleased);
        // The release reports column, slot, button and modifiers, in that order, as the signal's
        // arguments.
        QTest::mouseClick(edit.slotLabel(ColumnKind::Centre, 4), Qt::RightButton, Qt::AltModifier);
        QCOMPARE(releases.size(), 1);
        QCOMPARE(releases[0][0].value<ColumnKind>(), ColumnKind::Centre);
        QCOMPARE(releases[0][1].toInt(), 4);
        QCOMPARE(releases[0][2].value<MouseButton>(), MouseButton::Right);
        QCOMPARE(releases[0][3].value<Qt::KeyboardModifiers>(), Qt::AltModifier);
    }

    // Only a release on the slot or header its press went down on, in the
    // same interaction, is a click: the release that ends a drag (which Qt
    // posts anew after its drag loop) or one after the window was away must
    // paste nothing.
    void clickNeedsItsOwnPress_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("releasedOnPressed");
        QTest::addColumn<int>("clicks");
        // Each case runs for a slot and for a header; only the first row of each, press and
        // release on the same control with nothing between, counts as a click.
        for (const bool header : {false, true}) {
            const char *control = header ? "header: " : "slot: ";
            QTest::addRow("%sa click", control) << header << "" << true << 1;
            QTest::addRow("%sreleased on another", control) << header << "" << false << 0;
            QTest::addRow("%sa drag began", control) << header << "drag" << true << 0;
            QTest::addRow("%sa drag began, released on another", control) << header << "drag" << false << 0;
            QTest::addRow("%swindow hidden and shown again", control) << header << "hide" << true << 0;
            QTest::addRow("%swindow minimized and restored", control) << header << "minimize" << true << 0;
            QTest::addRow("%sno press", control) << header << "no press" << true << 0;
        }
    }
    void clickNeedsItsOwnPress()
    {
        QFETCH(bool, header);
        QFETCH(QString, between);
        QFETCH(bool, releasedOnPressed);
        QFETCH(int, clicks);
        ColumnModel model;
        EditWindow edit(model);
        edit.show();
        QSignalSpy slotClicks(&edit, &EditWindow::slotReleased);
        QSignalSpy headerClicks(&edit, &EditWindow::headerReleased);
        QWidget *const pressed =
            header ? edit.header(ColumnKind::Centre) : edit.slotLabel(ColumnKind::Clipboard, 4);
        QWidget *const other =
            header ? edit.header(ColumnKind::Group) : edit.slotLabel(ColumnKind::Clipboard, 7);
        if (between != "no press")
            QTest::mousePress(pressed, Qt::LeftButton);
        if (between == "drag") {
            // A header drag is requested with slot −1 and a slot drag with its own index.
            emit edit.dragDrop().dragRequested(ColumnKind::Clipboard, header ? -1 : 4, Qt::LeftButton);
        } else if (between == "hide") {
            edit.hide();
            edit.show();
        } else if (between == "minimize") {
            edit.showMinimized();
            edit.showNormal();
        }
        QTest::mouseRelease(releasedOnPressed ? pressed : other, Qt::LeftButton);
        // Only the pressed kind of control may report a release, and only once for a real click.
        QCOMPARE(slotClicks.size(), header ? 0 : clicks);
        QCOMPARE(headerClicks.size(), header ? clicks : 0);
    }

    void boldNames()
    {
        ColumnModel model;
        EditWindow edit(model);
        edit.setBoldNames(true);
        // Bold reaches every column, Palette4 included.
        QVERIFY(edit.slotLabel(ColumnKind::Palette4, 29)->font().bold());
        edit.setBoldNames(false);
        QVERIFY(!edit.slotLabel(ColumnKind::Clipboard, 0)->font().bold());
    }

    // The program's icon (windows and tray): the icon theme's when one has
    // it, otherwise the pictures built into the program at every size.
    void programIconFromThemeOrBuiltIn()
    {
        // The theme settings are saved here and restored at the end, so later tests see the
        // application's real theme.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QTemporaryDir dir;
        // An empty folder as the only search path, with a theme that has no index yet, so
        // programIcon must fall back to its built-in pictures.
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("test"));

        const QIcon builtIn = programIcon();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(builtIn.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        // The built-in picture is not red, so red later proves the theme's icon was used.
        QVERIFY(builtIn.pixmap(16).toImage().pixelColor(8, 8) != QColor(Qt::red));

        QVERIFY(QDir().mkpath(dir.filePath("test/16x16/apps")));
        QFile index(dir.filePath("test/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // The index declares one fixed 16×16 apps folder, the folder the red icon is saved into.
        index.write("[Icon Theme]\nName=Test\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The file is named as the icon programIcon asks the theme for, which the red pixel check
        // below confirms.
        QVERIFY(red.save(dir.filePath("test/16x16/apps/io.github.rovan.Clipboard.png")));
        QIcon::setThemeSearchPaths({dir.path()}); // read the theme again
        QCOMPARE(programIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));

        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }
};

QTEST_MAIN(TestEditWindow)
#include "tst_editwindow.moc"
