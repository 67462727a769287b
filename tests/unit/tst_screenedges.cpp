/*
 * Tests how the screen-edge button is placed and watched. edgeButtonPlace picks a side and a 70 x
 * 22 pixel rectangle for a pointer on a monitor edge, edgeStretches lists the runs of edge pixels
 * to watch, and pointerLeftEdgeButton decides when the pointer has strayed from the button.
 * EdgeButtonWatch ties these together through FakeScreenEdges, which delivers touches and moves,
 * and FakeFormHost, which records the windows shown, unloaded and brought up. The watch tests
 * check the order of calls it needs: edges are watched only after setWatching(true), they are
 * released while the button is up, and they come back once the button goes.
 */
#include "activation/EdgeButtonWatch.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

#include <algorithm>

using namespace rovan;

// Lets std::optional<EdgeButtonPlace> be a QTest data column for the expected place, where an
// empty optional means no button.
Q_DECLARE_METATYPE(std::optional<EdgeButtonPlace>)

namespace {

// Pixels convert to twips at 15 per pixel, so each zone and tolerance given in twips below is
// probed in steps of 15.
constexpr int kTwips = 15;
// 1280 x 1024 pixels: 19200 x 15360 twips.
const QRect kScreen(0, 0, 1280, 1024);
// Fields run top, left, right, bottom, the same order as WatchRig's constructor and setEdges. With
// kTopOnly, a touch on the left edge gives no button.
const EdgeChoice kAll{true, true, true, true};
const EdgeChoice kTopOnly{true, false, false, false};

// Expected place of the 70 x 22 button with its top-left corner at x,y. For example, a pointer at
// x 640 on the top edge gives at(Top, 605, 0), which is 640 - 35.
EdgeButtonPlace at(ScreenSide side, int x, int y)
{
    return {side, QRect(x, y, 70, 22)};
}

// The windows of the screen-edge button, recorded.
class FakeFormHost : public EdgeFormHost
{
public:
    // Every rectangle passed to showEdgeForm, in order, so tests can check both how often and
    // where the button appeared.
    QList<QRect> shown;
    // Call counts of unloadEdgeForm and bringUpMainWindow; they only ever rise.
    int unloads = 0;
    int bringUps = 0;
    void showEdgeForm(const QRect &place) override { shown.append(place); }
    void unloadEdgeForm() override { ++unloads; }
    void bringUpMainWindow() override { ++bringUps; }
};

// A watch on one 1280 x 1024 monitor. edges and host are declared before watch because members are
// built in declaration order and watch is given both.
struct WatchRig {
    FakeScreenEdges edges;
    FakeFormHost host;
    EdgeButtonWatch watch{edges, host, kTwips};

    // The arguments are the tick values for top, left, right and bottom. Screens are set before
    // setEdges, and nothing is watched until a test calls setWatching(true).
    WatchRig(qint16 top, qint16 left, qint16 right, qint16 bottom)
    {
        edges.screens = {kScreen};
        watch.setEdges(top, left, right, bottom);
    }
};

} // namespace

class TestScreenEdges : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs monitors, a pointer pixel and the ticked edges with the expected place. The
    // ends of each edge are corners. On the top, x 106 (1590 twips) is a corner and x 107 (1605
    // twips) is in the zone. On a side, y 53 (795 twips) is a corner and y 54 (810 twips) is in.
    // The same counts hold from the far end, so x 1174 and y 971 are corners here.
    void placeOfTheButton_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<EdgeChoice>("choice");
        QTest::addColumn<std::optional<EdgeButtonPlace>>("expected");
        const QList<QRect> one{kScreen};
        const std::optional<EdgeButtonPlace> none;

        // 2010 twips from the left: centred under the pointer (1482 twips = 98.8 px).
        QTest::newRow("top, 2000 twips in")
            << one << QPoint(134, 0) << kTopOnly << std::optional(at(ScreenSide::Top, 99, 0));
        QTest::newRow("top, 1000 twips in: corner") << one << QPoint(67, 0) << kTopOnly << none;
        QTest::newRow("top, left end of the zone")
            << one << QPoint(107, 0) << kTopOnly << std::optional(at(ScreenSide::Top, 72, 0));
        QTest::newRow("top, 1590 twips: corner") << one << QPoint(106, 0) << kTopOnly << none;
        QTest::newRow("top, right end of the zone")
            << one << QPoint(1173, 0) << kTopOnly << std::optional(at(ScreenSide::Top, 1138, 0));
        QTest::newRow("top, 1590 twips from the right: corner") << one << QPoint(1174, 0) << kTopOnly << none;
        QTest::newRow("left edge, only top ticked") << one << QPoint(0, 512) << kTopOnly << none;
        // y 1 is not an edge pixel even with every edge ticked; only the outermost row or column
        // counts.
        QTest::newRow("one row below the top") << one << QPoint(640, 1) << kAll << none;
        // Bottom and right places are pushed inside the screen: 1024 - 22 = 1002 for the bottom
        // and 1280 - 70 = 1210 for the right. Side places are centred vertically, so 512 - 11 =
        // 501.
        QTest::newRow("bottom") << one << QPoint(640, 1023) << kAll
                                << std::optional(at(ScreenSide::Bottom, 605, 1002));
        QTest::newRow("left") << one << QPoint(0, 512) << kAll << std::optional(at(ScreenSide::Left, 0, 501));
        QTest::newRow("right") << one << QPoint(1279, 512) << kAll
                               << std::optional(at(ScreenSide::Right, 1210, 501));
        QTest::newRow("left, 795 twips down: corner") << one << QPoint(0, 53) << kAll << none;
        QTest::newRow("left, upper end of the zone")
            << one << QPoint(0, 54) << kAll << std::optional(at(ScreenSide::Left, 0, 43));
        QTest::newRow("left, lower end of the zone")
            << one << QPoint(0, 970) << kAll << std::optional(at(ScreenSide::Left, 0, 959));
        QTest::newRow("left, 795 twips up: corner") << one << QPoint(0, 971) << kAll << none;
        // The corner pixel lies on both the top and the left edge but inside both corner zones, so
        // no side is chosen.
        QTest::newRow("top left corner pixel") << one << QPoint(0, 0) << kAll << none;
        // A pointer outside every monitor gives no place; it is not moved onto the nearest one.
        QTest::newRow("off every monitor") << one << QPoint(2000, 0) << kAll << none;

        // Two monitors side by side: the edge they share is no edge, and
        // each has corners of its own.
        const QList<QRect> two{kScreen, QRect(1280, 0, 1280, 1024)};
        QTest::newRow("shared edge, left monitor") << two << QPoint(1279, 512) << kAll << none;
        QTest::newRow("shared edge, right monitor") << two << QPoint(1280, 512) << kAll << none;
        // The right monitor spans x 1280..2559, so its outer edge is x 2559 and the button starts
        // at 2560 - 70 = 2490.
        QTest::newRow("right edge of the right monitor")
            << two << QPoint(2559, 512) << kAll << std::optional(at(ScreenSide::Right, 2490, 501));
        QTest::newRow("top, corner of the right monitor") << two << QPoint(1280 + 67, 0) << kAll << none;
        QTest::newRow("top of the right monitor")
            << two << QPoint(1280 + 640, 0) << kAll << std::optional(at(ScreenSide::Top, 1280 + 605, 0));
        // A shorter monitor on the right: the taller one's right edge is an
        // edge only below it.
        const QList<QRect> uneven{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
        // The shorter monitor covers y 0..719, so at y 500 x 1919 is a shared edge. At y 800
        // nothing lies beside it, so the button goes at 1920 - 70 = 1850 and 800 - 11 = 789.
        QTest::newRow("right edge beside the shorter monitor") << uneven << QPoint(1919, 500) << kAll << none;
        QTest::newRow("right edge below the shorter monitor")
            << uneven << QPoint(1919, 800) << kAll << std::optional(at(ScreenSide::Right, 1850, 789));
        // The shorter monitor's bottom row is y 719, so the button sits at y 720 - 22 = 698 and x
        // 2560 - 35 = 2525.
        QTest::newRow("bottom of the shorter monitor")
            << uneven << QPoint(2560, 719) << kAll << std::optional(at(ScreenSide::Bottom, 2525, 698));
        // A monitor left of the primary one has negative coordinates.
        const QList<QRect> leftOfPrimary{kScreen, QRect(-1280, 0, 1280, 1024)};
        // Negative coordinates work the same way: -640 - 35 = -675.
        QTest::newRow("top of a monitor left of the primary")
            << leftOfPrimary << QPoint(-640, 0) << kAll << std::optional(at(ScreenSide::Top, -675, 0));
    }

    void placeOfTheButton()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QPoint, pointer);
        QFETCH(EdgeChoice, choice);
        QFETCH(std::optional<EdgeButtonPlace>, expected);
        const std::optional<EdgeButtonPlace> place = edgeButtonPlace(monitors, pointer, choice, kTwips);
        // QCOMPARE returns from the test on a mismatch, so place is dereferenced below only when
        // both hold a value.
        QCOMPARE(place.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(place->side, expected->side);
            QCOMPARE(place->rect, expected->rect);
            // The button lies wholly on the monitor the pointer is on.
            QVERIFY(std::any_of(monitors.begin(), monitors.end(), [&](const QRect &m) {
                // The first contains picks the pointer's monitor; the second requires the whole
                // button to lie inside that same monitor.
                return m.contains(pointer) && m.contains(place->rect);
            }));
        }
    }

    // Each expected stretch runs from its first to its last pixel inclusive. For example, the top
    // of one monitor is x 107..1173 at y 0, the pixels between its two corner zones, and its sides
    // are y 54..970.
    void stretchesToWatch_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<EdgeChoice>("choice");
        QTest::addColumn<QList<EdgeStretch>>("expected");
        QTest::newRow("one monitor, every edge")
            << QList<QRect>{kScreen} << kAll
            << QList<EdgeStretch>{{ScreenSide::Top, {107, 0}, {1173, 0}},
                                  {ScreenSide::Left, {0, 54}, {0, 970}},
                                  {ScreenSide::Right, {1279, 54}, {1279, 970}},
                                  {ScreenSide::Bottom, {107, 1023}, {1173, 1023}}};
        QTest::newRow("nothing ticked") << QList<QRect>{kScreen} << EdgeChoice{} << QList<EdgeStretch>{};
        QTest::newRow("side by side, right edges")
            << QList<QRect>{kScreen, QRect(1280, 0, 1280, 1024)} << EdgeChoice{false, false, true, false}
            << QList<EdgeStretch>{{ScreenSide::Right, {2559, 54}, {2559, 970}}};
        // On the uneven pair, the taller monitor's right stretch starts at y 720, where the
        // shorter one ends, with no corner zone there, and stops at 1080 - 54 = 1026. The shorter
        // monitor's right stretch is y 54..666 at x 3199.
        QTest::newRow("shorter monitor on the right, right edges")
            << QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)}
            << EdgeChoice{false, false, true, false}
            << QList<EdgeStretch>{{ScreenSide::Right, {1919, 720}, {1919, 1026}},
                                  {ScreenSide::Right, {3199, 54}, {3199, 666}}};
        // Two identical rectangles yield one stretch, not two.
        QTest::newRow("a mirrored monitor is watched once")
            << QList<QRect>{kScreen, kScreen} << kTopOnly
            << QList<EdgeStretch>{{ScreenSide::Top, {107, 0}, {1173, 0}}};
    }

    void stretchesToWatch()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(EdgeChoice, choice);
        QFETCH(QList<EdgeStretch>, expected);
        const QList<EdgeStretch> stretches = edgeStretches(monitors, choice, kTwips);
        QCOMPARE(stretches, expected);
        // Every pixel of a stretch shows the button, its neighbours beyond the ends do not.
        for (const EdgeStretch &stretch : stretches) {
            // A stretch whose ends share a row is walked along x, otherwise along y. The loop
            // stops one step past last, so last itself is checked.
            const QPoint step = stretch.first.y() == stretch.last.y() ? QPoint(1, 0) : QPoint(0, 1);
            for (QPoint p = stretch.first; p != stretch.last + step; p += step)
                QVERIFY(edgeButtonPlace(monitors, p, choice, kTwips));
            // The pixel just before first and the pixel just after last must give no place, so
            // stretch ends match the corner zones exactly.
            QVERIFY(!edgeButtonPlace(monitors, stretch.first - step, choice, kTwips));
            QVERIFY(!edgeButtonPlace(monitors, stretch.last + step, choice, kTwips));
        }
    }

    // A pointer up to 90 twips (6 pixels) outside any side of the button still counts as on it; at
    // 105 twips (7 pixels) it has left. For example, x 681 is 10215 twips, 90 past the button's
    // right end at 10125, while x 682 is 10230 twips, 105 past it.
    void pointerLeavingTheButton_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("left");
        // The button at 605,0, 70 x 22: 9075..10125 x 0..330 twips.
        QTest::newRow("on the button") << QPoint(640, 10) << false;
        QTest::newRow("90 twips right of it") << QPoint(681, 10) << false;
        QTest::newRow("105 twips right of it") << QPoint(682, 10) << true;
        QTest::newRow("90 twips left of it") << QPoint(599, 10) << false;
        QTest::newRow("105 twips left of it") << QPoint(598, 10) << true;
        QTest::newRow("90 twips below it") << QPoint(640, 28) << false;
        QTest::newRow("105 twips below it") << QPoint(640, 29) << true;
        QTest::newRow("90 twips above it") << QPoint(640, -6) << false;
        QTest::newRow("105 twips above it") << QPoint(640, -7) << true;
    }

    void pointerLeavingTheButton()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, left);
        QCOMPARE(pointerLeftEdgeButton(QRect(605, 0, 70, 22), pointer, kTwips), left);
    }

    // Touches are ignored until setWatching(true) hands the top stretch to edges. A touch then
    // shows the button, starts following the pointer and clears the watched stretches. Leaving the
    // button unloads it and restores the watch.
    void touchShowsAndStrayingRemovesTheButton()
    {
        WatchRig rig(1, 0, 0, 0);
        QVERIFY(rig.edges.watched.isEmpty());
        rig.edges.touch({640, 0});
        QVERIFY2(rig.host.shown.isEmpty(), "the main window is in front: no watch yet");

        rig.watch.setWatching(true);
        QCOMPARE(rig.edges.watched, (QList<EdgeStretch>{{ScreenSide::Top, {107, 0}, {1173, 0}}}));
        rig.edges.touch({640, 0});
        QCOMPARE(rig.host.shown, QList<QRect>{QRect(605, 0, 70, 22)});
        QVERIFY(rig.edges.following);
        QVERIFY2(rig.edges.watched.isEmpty(), "no second button while one is up");

        // 681,28 is 90 twips right of and 90 twips below the button, still within tolerance.
        // 640,29 is 105 twips below, so the button unloads.
        rig.edges.move({681, 28});
        QCOMPARE(rig.host.unloads, 0);
        rig.edges.move({640, 29});
        QCOMPARE(rig.host.unloads, 1);
        QVERIFY(!rig.edges.following);
        QVERIFY(!rig.watch.shownPlace());
        // The edge is watched again: the next touch shows the button again.
        rig.edges.touch({300, 0});
        QCOMPARE(rig.host.shown.size(), 2);
        // A touch at x 300 places the button at 300 - 35 = 265. Showing the button never brings up
        // the main window.
        QCOMPARE(rig.host.shown.last(), QRect(265, 0, 70, 22));
        QCOMPARE(rig.host.bringUps, 0);
    }

    void clipboardButtonBringsUpTheMainWindow()
    {
        // Left and right are ticked, so a touch at 1279,300 on the right edge shows the button at
        // 1210, 289. Releasing it brings the main window up once, unloads the button and stops
        // following.
        WatchRig rig(0, 1, 1, 0);
        rig.watch.setWatching(true);
        rig.edges.touch({1279, 300});
        QCOMPARE(rig.host.shown, QList<QRect>{QRect(1210, 289, 70, 22)});
        rig.watch.buttonReleased();
        QCOMPARE(rig.host.bringUps, 1);
        QCOMPARE(rig.host.unloads, 1);
        QVERIFY(!rig.edges.following);
        // A release that arrives after the button went brings up nothing more.
        rig.watch.buttonReleased();
        QCOMPARE(rig.host.bringUps, 1);
    }

    void watchSwitchedOffWhileShown()
    {
        WatchRig rig(1, 0, 0, 0);
        rig.watch.setWatching(true);
        rig.edges.touch({640, 0});
        // The user brings the main window up another way: the button stays
        // until the pointer leaves it, and then the edges are not watched.
        rig.watch.setWatching(false);
        // A shown button stays when watching is switched off. It unloads only when the pointer
        // moves far away to 640,300, after which no stretch is watched and a new touch on the top
        // shows nothing.
        QCOMPARE(rig.host.unloads, 0);
        rig.edges.move({640, 300});
        QCOMPARE(rig.host.unloads, 1);
        QVERIFY(rig.edges.watched.isEmpty());
        rig.edges.touch({640, 0});
        QCOMPARE(rig.host.shown.size(), 1);
    }

    void repeatedSwitchesDoNotRebuildTheWatch()
    {
        WatchRig rig(1, 1, 1, 1);
        rig.watch.setWatching(true);
        // watchCalls counts how often edges were told what to watch. Setting the same watching
        // state or the same ticks again must leave it unchanged, while all zeros empties the
        // watched list.
        const int calls = rig.edges.watchCalls;
        rig.watch.setWatching(true);
        rig.watch.setEdges(1, 1, 1, 1);
        QCOMPARE(rig.edges.watchCalls, calls);
        rig.watch.setEdges(0, 0, 0, 0);
        QVERIFY(rig.edges.watched.isEmpty());
        rig.watch.setEdges(0, 0, 0, 2); // outside 0..1 is not ticked
        QVERIFY(rig.edges.watched.isEmpty());
    }

    void edgesFollowANewScreenSize()
    {
        WatchRig rig(0, 0, 0, 1);
        rig.watch.setWatching(true);
        // A relayout to 1024 x 768 recomputes the bottom stretch: y 767, x 107..1024 - 107 = 917.
        // A touch at 512 then places the button at 512 - 35 = 477 and 768 - 22 = 746.
        rig.edges.relayout({QRect(0, 0, 1024, 768)});
        QCOMPARE(rig.edges.watched, (QList<EdgeStretch>{{ScreenSide::Bottom, {107, 767}, {917, 767}}}));
        rig.edges.touch({512, 767});
        QCOMPARE(rig.host.shown, QList<QRect>{QRect(477, 746, 70, 22)});
        // Monitors that change while the button is up leave it there.
        rig.edges.relayout({kScreen});
        QCOMPARE(rig.host.unloads, 0);
        // While the button is up, a relayout installs no stretches, just as after a touch.
        QVERIFY(rig.edges.watched.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScreenEdges)
#include "tst_screenedges.moc"
