#include "mainwindow/EditWindow.h"
#include "mainwindow/PastingKeyLabels.h"
#include "mainwindow/Twips.h"
#include "mainwindow/WindowModeController.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace rovan;

namespace {
const QSize kScreen(19200, 14400);

// A shown main window at a known place, with the keys on the clipboard column.
struct Rig {
    ColumnModel model;
    EditWindow edit{model};
    WindowModeController modes{edit, model};
    int activations = 0;
    int explanations = 0;
    Rig()
    {
        modes.screenSizeTwips = [] { return kScreen; };
        modes.activateTarget = [this] { ++activations; };
        modes.explainOnTopMode = [this] {
            ++explanations;
            return true;
        };
        edit.move(100, 80);
        edit.show();
        model.pastingKeys = {1, 1};
        edit.pastingKeys().place();
    }
    bool visible(ColumnKind kind) { return edit.columnFrame(kind)->isVisible(); }
    int top(ColumnKind kind) { return edit.columnFrame(kind)->y(); }
};
} // namespace

class TestWindowModes : public QObject
{
    Q_OBJECT
private slots:
    void floatingTheClipboardColumn();
    void floatReopensWhereItWasLeft();
    void floatingTheGroupColumnOverPalette4();
    void palette4SwapsWithTheClipboardColumn();
};

void TestWindowModes::floatingTheClipboardColumn()
{
    Rig rig;
    const QRect before(rig.edit.pos(), rig.edit.size());
    rig.modes.toggleFloat(ColumnKind::Clipboard);
    QVERIFY(rig.modes.isOnTop());
    QCOMPARE(rig.modes.state().floated, FloatedColumn::Clipboard);
    QCOMPARE(rig.edit.width(), px(kFloatingWidthTwips));
    QVERIFY(!rig.visible(ColumnKind::Centre) && !rig.visible(ColumnKind::Group));
    QVERIFY(rig.edit.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The keys leave the floating column for the centre one, and stay there.
    QCOMPARE(rig.model.pastingKeys.current, qint16(ColumnKind::Centre));
    QCOMPARE(rig.edit.header(ColumnKind::Palette4)->toolTip(), QStringLiteral(" Click for full display. "));
    // The target is activated under the column, and again after the explanation.
    QCOMPARE(rig.activations, 2);
    QCOMPARE(rig.explanations, 1);

    rig.modes.leaveOnTop();
    QVERIFY(!rig.modes.isOnTop());
    QCOMPARE(rig.edit.width(), before.width());
    QCOMPARE(rig.edit.pos(), before.topLeft());
    QVERIFY(rig.visible(ColumnKind::Centre) && rig.visible(ColumnKind::Group));
    QVERIFY(!rig.edit.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(rig.edit.header(ColumnKind::Clipboard)->toolTip().isEmpty());
    QCOMPARE(rig.model.pastingKeys.current, qint16(ColumnKind::Centre));
}

void TestWindowModes::floatReopensWhereItWasLeft()
{
    Rig rig;
    rig.modes.toggleFloat(ColumnKind::Centre);
    // The first float stands at the right edge of the screen.
    QCOMPARE(rig.edit.x(), px(kScreen.width() - kFloatingWidthTwips));
    rig.modes.toggleFloat(ColumnKind::Centre);
    rig.modes.setFloatingPosition(QPoint(3000, 1500));
    rig.modes.toggleFloat(ColumnKind::Centre);
    QCOMPARE(rig.edit.pos(), QPoint(px(3000), px(1500)));
    // The centre column moved to the left edge, in front, its header to the left.
    QCOMPARE(rig.edit.columnFrame(ColumnKind::Centre)->x(), 0);
    QVERIFY(rig.edit.header(ColumnKind::Centre)->alignment().testFlag(Qt::AlignLeft));
    QVERIFY(!rig.edit.pastingKeys().placed());
    rig.modes.toggleFloat(ColumnKind::Centre);
    QCOMPARE(rig.edit.columnFrame(ColumnKind::Centre)->x(), px(2736));
    // The keys come back to the column they were requested for.
    QVERIFY(rig.edit.pastingKeys().placed());
    QCOMPARE(rig.model.pastingKeys.current, qint16(ColumnKind::Clipboard));
}

void TestWindowModes::floatingTheGroupColumnOverPalette4()
{
    Rig rig;
    rig.modes.showPalette4(true);
    rig.modes.toggleFloat(ColumnKind::Group);
    QVERIFY(rig.visible(ColumnKind::Group));
    QVERIFY(!rig.visible(ColumnKind::Palette4) && !rig.visible(ColumnKind::Clipboard) &&
            !rig.visible(ColumnKind::Centre));
    rig.modes.toggleFloat(ColumnKind::Group);
    QVERIFY(rig.visible(ColumnKind::Palette4));
    QCOMPARE(rig.top(ColumnKind::Palette4), 0);
    QCOMPARE(rig.edit.columnFrame(ColumnKind::Group)->x(), px(5472));
}

void TestWindowModes::palette4SwapsWithTheClipboardColumn()
{
    Rig rig;
    rig.model.previewed = {1, 3};
    rig.modes.showPalette4(true);
    QCOMPARE(rig.top(ColumnKind::Palette4), 0);
    QCOMPARE(rig.top(ColumnKind::Clipboard), px(12000));
    QCOMPARE(rig.model.pastingKeys.current, qint16(ColumnKind::Palette4));
    QCOMPARE(rig.model.previewed.slot, qint16(-1));
    // The floating left column switches too; its other header returns it.
    rig.modes.toggleFloat(ColumnKind::Palette4);
    rig.modes.showPalette4(false);
    QCOMPARE(rig.top(ColumnKind::Clipboard), 0);
    rig.modes.toggleFloat(ColumnKind::Clipboard);
    QVERIFY(!rig.modes.isOnTop());
    QVERIFY(rig.visible(ColumnKind::Centre));
}

QTEST_MAIN(TestWindowModes)
#include "tst_windowmodes.moc"
