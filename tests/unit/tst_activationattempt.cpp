/*
 * Runs ActivationAttempt against a scripted desktop host and checks which outcome each situation
 * gives and which host calls it makes. The test sets FakeHost's plain fields before calling run or
 * bringUp, then reads its counters afterwards. requestForeground moves the foreground to the main
 * window only while grants is true, so a desktop that refuses activation simply leaves another
 * window in front. Each test builds a fresh host and attempt, except the retry test, which reuses
 * one attempt to watch its retry counter across calls.
 */
#include "activation/ActivationAttempt.h"

#include <QTest>

using namespace rovan;

namespace {
// kMain and kOptions are the only ids isOwnWindow accepts. kEditor is the other application in
// front by default, and kTray is what foregroundWindow reports after a tray click.
constexpr WindowId kMain = 10;
constexpr WindowId kOptions = 11;
constexpr WindowId kEditor = 20;
constexpr WindowId kTray = 30;

// A desktop that grants activation or refuses it.
class FakeHost : public ActivationHost
{
public:
    // The first six fields script the desktop's answers. recorded and the three counters capture
    // what the attempt did, and topmost keeps the last value passed to setTopmost.
    bool minimized = false;
    bool onTop = false;
    bool grants = true;
    bool keySet = true;
    WindowId foreground = kEditor;
    WindowId lastForeground = kEditor;
    WindowId recorded = 0;
    int minimizes = 0;
    int restores = 0;
    int resends = 0;
    bool topmost = false;

    bool isMinimized() const override { return minimized; }
    bool isOnTopMode() const override { return onTop; }
    WindowId mainWindowId() const override { return kMain; }
    // Because kOptions counts as an own window, putting it in front models the program's own
    // dialog rather than another application.
    bool isOwnWindow(WindowId window) const override { return window == kMain || window == kOptions; }
    WindowId foregroundWindow() override { return foreground; }
    WindowId trayClickWindow() const override { return kTray; }
    WindowId lastForegroundWindow() const override { return lastForeground; }
    void recordForeground(WindowId window) override { recorded = window; }
    void minimize() override
    {
        ++minimizes;
        minimized = true;
    }
    void restore() override
    {
        ++restores;
        minimized = false;
    }
    void setTopmost(bool on) override { topmost = on; }
    // A refusal changes nothing, so the attempt still sees the earlier window in front when it
    // checks whether it gained focus.
    void requestForeground() override
    {
        if (grants)
            foreground = kMain;
    }
    // Counting resends lets the retry test check exactly one resend per Retrying outcome and none
    // after giving up.
    void resendActivationKey() override { ++resends; }
    bool activationKeySet() const override { return keySet; }
};
} // namespace

class TestActivationAttempt : public QObject
{
    Q_OBJECT
private slots:
    void bringsMinimizedWindowToFront();
    void minimizesWhenInFront();
    void bringUpNeverMinimizes_data();
    void bringUpNeverMinimizes();
    void ownDialogInFrontStops();
    void trayClickWhileInFrontMinimizes();
    void refusedActivationRetriesFiveTimes();
    void noActivationKeyGivesUpAtOnce();
    void topmostStaysInOnTopMode();
};

// A minimized window with another application in front is restored once, gains focus and is
// recorded as foreground. It is not made topmost, because onTop is false.
void TestActivationAttempt::bringsMinimizedWindowToFront()
{
    FakeHost host;
    host.minimized = true;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Activated);
    QCOMPARE(host.restores, 1);
    QCOMPARE(host.foreground, kMain);
    QCOMPARE(host.recorded, kMain);
    QVERIFY(!host.topmost);
}

// With the main window already in front, run toggles it away by minimizing it once.
void TestActivationAttempt::minimizesWhenInFront()
{
    FakeHost host;
    host.foreground = kMain;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Minimized);
    QCOMPARE(host.minimizes, 1);
}

// The rows include cases where run would minimize (main in front) or stop (own dialog in front).
// bringUp must activate in every row and restore only when the window was minimized.
void TestActivationAttempt::bringUpNeverMinimizes_data()
{
    QTest::addColumn<WindowId>("foreground");
    QTest::addColumn<bool>("minimized");
    QTest::newRow("main window in front") << kMain << false;
    QTest::newRow("another application in front") << kEditor << false;
    QTest::newRow("minimized, own dialog in front") << kOptions << true;
}

// The screen-edge button brings the window up whatever is in front.
void TestActivationAttempt::bringUpNeverMinimizes()
{
    QFETCH(WindowId, foreground);
    QFETCH(bool, minimized);
    FakeHost host;
    host.foreground = foreground;
    host.minimized = minimized;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.bringUp(), ActivationAttempt::Outcome::Activated);
    QCOMPARE(host.minimizes, 0);
    QCOMPARE(host.restores, minimized ? 1 : 0);
    QCOMPARE(host.foreground, kMain);
    QCOMPARE(host.recorded, kMain);
}

// With the program's own dialog in front, run reports AlreadyOwn, minimizes nothing and leaves the
// dialog in front.
void TestActivationAttempt::ownDialogInFrontStops()
{
    FakeHost host;
    host.foreground = kOptions;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::AlreadyOwn);
    QCOMPARE(host.minimizes, 0);
    QCOMPARE(host.foreground, kOptions);
}

// kTray in front means the user clicked the tray, so lastForeground tells the attempt what was in
// front before the click. kMain gives Minimized, while the default kEditor in the second host
// gives Activated.
void TestActivationAttempt::trayClickWhileInFrontMinimizes()
{
    FakeHost host;
    host.foreground = kTray;
    host.lastForeground = kMain;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Minimized);
    // A tray click while another program was in front brings the window up.
    FakeHost other;
    other.foreground = kTray;
    ActivationAttempt second(other);
    QCOMPARE(second.run(), ActivationAttempt::Outcome::Activated);
}

// With grants false, each run resends the activation key and returns Retrying, up to kMaxRetries
// times. The next run returns GaveUp, and later runs keep giving up without another resend.
void TestActivationAttempt::refusedActivationRetriesFiveTimes()
{
    FakeHost host;
    host.minimized = true;
    host.grants = false;
    ActivationAttempt attempt(host);
    for (int i = 1; i <= ActivationAttempt::kMaxRetries; ++i) {
        QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Retrying);
        QCOMPARE(host.resends, i);
    }
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::GaveUp);
    // The window stays restored where the desktop left it.
    QVERIFY(!host.minimized);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::GaveUp);
    QCOMPARE(host.resends, ActivationAttempt::kMaxRetries);
    // One success counts again from zero.
    host.grants = true;
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Activated);
    // retries() exposes the counter that a successful activation resets, so refusals count from
    // one again.
    QCOMPARE(attempt.retries(), 0);
    host.grants = false;
    // The success moved foreground to kMain, where run would minimize, so it is put back on
    // another application to reach the retry path.
    host.foreground = kEditor;
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Retrying);
}

// Without an activation key set, nothing can be resent, so a refused activation gives up on the
// first run with zero resends.
void TestActivationAttempt::noActivationKeyGivesUpAtOnce()
{
    FakeHost host;
    host.grants = false;
    host.keySet = false;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::GaveUp);
    QCOMPARE(host.resends, 0);
}

// In on-top mode the activated window is expected to end with setTopmost(true) as the last call.
void TestActivationAttempt::topmostStaysInOnTopMode()
{
    FakeHost host;
    host.onTop = true;
    ActivationAttempt attempt(host);
    QCOMPARE(attempt.run(), ActivationAttempt::Outcome::Activated);
    QVERIFY(host.topmost);
}

QTEST_GUILESS_MAIN(TestActivationAttempt)
#include "tst_activationattempt.moc"
