#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "settings/SettingsRecord.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// Last: Xlib's macros would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace e2e;
using namespace rovan;

namespace {

constexpr qint16 kF12 = 12;

// A slot of a column whose left edge (twips) is given, in the window's pixels.
QPoint slotPoint(int columnLeft, int slot)
{
    return {px(columnLeft + 36 + 1284), px(432 + 252 * slot + 120)};
}
const QPoint kClipboardHeader(px(36 + 1284), px(36 + 168));
constexpr int kGroupColumnLeft = 5472;

// Settings with "Minimize to the System Tray" chosen (and the explanation of
// On Top Mode seen, so that no question comes up).
bool chooseTrayMode(const ProgramFolder &folder)
{
    SettingsRecord settings;
    settings.minimizeToTray = 1;
    settings.onTopExplained = 1;
    return replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes());
}

// A tray host: trayer's panel at the bottom left of the screen (the main
// window stands at the top), stopped with the test.
class TrayHost
{
public:
    ~TrayHost() { stop(); }
    // Starts the host and waits for its panel.
    bool start()
    {
        m_process.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"),
                                                  QStringLiteral("--align"), QStringLiteral("left"),
                                                  QStringLiteral("--height"), QStringLiteral("24")});
        return m_process.waitForStarted(5000) &&
               waitUntil([&] { return !(m_panel = findWindows("^panel$", m_process.processId())).isEmpty(); }, 8000);
    }
    bool stop()
    {
        m_process.terminate();
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(3000);
    }
    // Clicks the first icon of the panel.
    void clickIcon(int button) const
    {
        run("xdotool", {"mousemove", "--window", QString::number(m_panel.first()), "12", "12"});
        run("xdotool", {"click", QString::number(button)});
    }

private:
    QProcess m_process;
    QList<quint64> m_panel;
};

void putTextClip(const QString &dataFile, const QString &descriptionFile, const QByteArray &text)
{
    QVERIFY(QDir().mkpath(QFileInfo(dataFile).path()));
    QVERIFY(writePlainText(dataFile, text));
    QVERIFY(writeTextDescription(descriptionFile, QString::fromUtf8(text)));
}

SettingsRecord settingsWithF12()
{
    SettingsRecord settings;
    settings.activationKey = kF12;
    settings.onTopExplained = 1;
    return settings;
}

QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The pointer's place on the screen.
QPoint pointer()
{
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    QPoint at;
    for (const QString &line : out.split('\n')) {
        if (line.startsWith(QLatin1String("X=")))
            at.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            at.setY(line.mid(2).toInt());
    }
    return at;
}

// Where a window's client area starts on the screen.
QPoint windowOrigin(quint64 window)
{
    const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    QPoint at;
    for (const QString &line : out.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("Absolute upper-left X:")))
            at.setX(trimmed.section(':', 1).toInt());
        else if (trimmed.startsWith(QLatin1String("Absolute upper-left Y:")))
            at.setY(trimmed.section(':', 1).toInt());
    }
    return at;
}

void key(const QString &keys)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

// A relative motion from where the pointer is (a warp moves no device).
void nudgePointer(QPoint by)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                    QString::number(by.x()), QString::number(by.y())});
}

// Moves the pointer to a point and then pushes it by a distance, as a hand
// moves a mouse: a relative motion, which the server stops at the edge.
void pushPointer(QPoint from, QPoint by)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    nudgePointer(by);
}

void xrandr(const QString &arguments)
{
    run(QStringLiteral("xrandr"), arguments.split(QLatin1Char(' ')));
}

// A smaller screen, then two monitors side by side, for one test: the
// display's layout is put back however the test ends.
class ScreenLayout
{
public:
    ~ScreenLayout()
    {
        xrandr(QStringLiteral("--delmonitor rovan-left"));
        xrandr(QStringLiteral("--delmonitor rovan-right"));
        restoreSize();
        xrandr(QStringLiteral("--delmode screen rovan-1024x768"));
        xrandr(QStringLiteral("--rmmode rovan-1024x768"));
    }
    void shrinkTo1024x768()
    {
        xrandr(QStringLiteral("--newmode rovan-1024x768 60 1024 1048 1184 1344 768 771 777 806"));
        xrandr(QStringLiteral("--addmode screen rovan-1024x768"));
        xrandr(QStringLiteral("--output screen --mode rovan-1024x768"));
    }
    void restoreSize() { xrandr(QStringLiteral("--output screen --mode 1280x1024")); }
    void splitInTwo()
    {
        xrandr(QStringLiteral("--setmonitor rovan-left 640/169x1024/271+0+0 screen"));
        xrandr(QStringLiteral("--setmonitor rovan-right 640/169x1024/271+640+0 none"));
    }
};

// The first screen-edge button the program showed after the mark.
QString firstEdgeShown(RunningProgram &program, int mark)
{
    program.waitForLine(QStringLiteral("edge shown"), mark);
    const QStringList lines = program.lines().mid(mark);
    return lines.filter(QRegularExpression(QStringLiteral("^edge shown "))).value(0);
}

} // namespace

class TestE2eActivation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    // With a real tray host: minimizing leaves the task bar, the icon's left
    // click brings the window up and minimizes it again, the close box
    // minimizes, and the icon's menu ends the program.
    void trayIconTogglesTheWindowAndCloses()
    {
        ProgramFolder folder;
        QVERIFY(chooseTrayMode(folder));
        {
            // No tray host: the task bar stays in use, and the user is told.
            RunningProgram alone(folder);
            QVERIFY(!alone.waitForLine("tray unavailable", 0).isEmpty());
            QVERIFY2(waitUntil([&] { return !findWindows("^ Rovan Clipboard$", alone.process().processId()).isEmpty(); },
                               5000),
                     "no notice said the tray is missing");
        }

        TrayHost trayHost;
        QVERIFY2(trayHost.start(), "the tray host (package trayer) did not come up");
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY2(main, "the main window did not appear");
        QVERIFY(!program.waitForLine("tray on", 0).isEmpty());
        const qint64 pid = program.process().processId();
        const auto shown = [&] { return findWindows(kMainTitlePattern, pid).contains(main); };
        const auto clickIcon = [&](int button) { trayHost.clickIcon(button); };

        const auto outOfTaskBar = [&] {
            return run("xprop", {"-id", QString::number(main), "_NET_WM_STATE"}).contains("_NET_WM_STATE_SKIP_TASKBAR");
        };
        run("xdotool", {"windowminimize", QString::number(main)});
        QVERIFY2(waitUntil([&] { return !shown() && outOfTaskBar(); }, 5000),
                 "the minimized window stayed in view or in the task bar");

        int mark = program.mark();
        clickIcon(1);
        QVERIFY(!program.waitForLine("tray clicked", mark).isEmpty());
        QVERIFY2(waitUntil([&] { return shown() && activeWindow() == main && !outOfTaskBar(); }, 5000),
                 "the icon's click did not bring the window up");

        clickIcon(1);
        QVERIFY2(waitUntil([&] { return !shown() && outOfTaskBar(); }, 5000), "a second click did not minimize the window");

        // A tray host that goes and comes back gets the icon again.
        QVERIFY(trayHost.stop());
        QVERIFY2(trayHost.start(), "the tray host did not come back");
        mark = program.mark();
        // The icon docks a moment after the panel shows: clicked until it answers.
        QVERIFY2(waitUntil(
                     [&] {
                         clickIcon(1);
                         return !program.waitForLine("tray clicked", mark, 500).isEmpty();
                     },
                     8000),
                 "the icon did not come back");
        QVERIFY(waitUntil([&] { return shown() && activeWindow() == main; }, 5000));
        run("xdotool", {"key", "alt+F4"});
        QVERIFY2(waitUntil([&] { return !shown(); }, 5000), "the close box did not minimize into the tray");
        QCOMPARE(program.process().state(), QProcess::Running);

        // The menu is the window of the program that was not there before.
        const QList<quint64> before = findWindows(".*", pid);
        mark = program.mark();
        clickIcon(3);
        QVERIFY2(!program.waitForLine("tray menu", mark).isEmpty(), qPrintable(program.lines().join('|')));
        // (A tooltip of the icon may go as the menu comes: a new window is looked for.)
        QVERIFY2(waitUntil(
                     [&] {
                         const QList<quint64> now = findWindows(".*", pid);
                         return std::any_of(now.begin(), now.end(),
                                            [&](quint64 window) { return !before.contains(window); });
                     },
                     5000),
                 qPrintable("no menu came up: " + program.lines().join('|')));
        run("xdotool", {"key", "Down", "Return"});
        QVERIFY2(program.process().waitForFinished(5000), "the menu's Close did not end the program");
    }

    // The tray host starts after the program (a panel that comes up after
    // it at login): the icon appears then, and works.
    void trayHostStartingLaterGetsTheIcon()
    {
        ProgramFolder folder;
        QVERIFY(chooseTrayMode(folder));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY2(main, "the main window did not appear");
        QVERIFY(!program.waitForLine("tray unavailable", 0).isEmpty());
        const int mark = program.mark();
        TrayHost trayHost;
        QVERIFY2(trayHost.start(), "the tray host (package trayer) did not come up");
        QVERIFY2(!program.waitForLine("tray on", mark, 8000).isEmpty(), qPrintable(program.lines().join('|')));
        // The icon docks a moment after: clicked until it answers.
        QVERIFY2(waitUntil(
                     [&] {
                         trayHost.clickIcon(1);
                         return !program.waitForLine("tray clicked", mark, 500).isEmpty();
                     },
                     8000),
                 "the icon did not appear in the tray host");
    }

    void activationKeyBringsUpAndMinimizesTheWindow()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY2(main, "the main window did not appear");

        const QString log = folder.file("keys.log");
        // Marked first: the window manager may activate the target as it appears.
        int mark = program.mark();
        QProcess target;
        target.start(QStringLiteral(KEYTARGET_EXECUTABLE), {QStringLiteral("rovan key target"), log});
        QList<quint64> windows;
        QVERIFY(waitUntil([&] { return !(windows = findWindows("^rovan key target$", target.processId())).isEmpty(); },
                          10000));
        const quint64 targetWindow = windows.first();
        QVERIFY(activate(targetWindow));
        QVERIFY2(!program.waitForLine("target " + QString::number(targetWindow), mark).isEmpty(), qPrintable(program.lines().join(QLatin1Char(',')) + QStringLiteral(" state ") + QString::number(program.process().state())));

        mark = program.mark();
        key(QStringLiteral("F12"));
        QVERIFY2(waitUntil([&] { return activeWindow() == main; }, 5000), "F12 did not bring the window up");
        QVERIFY(!program.waitForLine("activation ", mark).isEmpty());

        mark = program.mark();
        key(QStringLiteral("F12"));
        QVERIFY2(waitUntil([&] { return isMinimized(main); }, 5000), "F12 again did not minimize the window");

        // Whatever the target received came before this marker key.
        QVERIFY(activate(targetWindow));
        key(QStringLiteral("x"));
        QVERIFY(waitUntil([&] { return logLines(log).contains(QStringLiteral("x")); }, 5000));
        QVERIFY2(!logLines(log).contains(QStringLiteral("F12")), qPrintable(logLines(log).join(',')));
        target.kill();
        target.waitForFinished(3000);
    }

    // With Top ticked and another application in front, the pointer pushed
    // onto the top edge shows "Clipboard" centred under it, not in a corner;
    // a click on it brings the main window up; moving away removes it.
    void screenEdgeButtonBringsUpTheWindow()
    {
        ProgramFolder folder;
        SettingsRecord settings = settingsWithF12();
        settings.edgeTop = 1;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        std::unique_ptr<PasteTarget> target = startRecordedTarget(program, folder);
        QVERIFY(target);

        int mark = program.mark();
        pushPointer({50, 300}, {0, -1000}); // the corner: 750 twips from the left
        pushPointer({640, 300}, {0, -1000});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown top 605 0"));
        QCOMPARE(activeWindow(), target->window);

        mark = program.mark();
        run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY2(waitUntil([&] { return activeWindow() == main; }, 5000),
                 "the button did not bring the window up");
        QVERIFY(!program.waitForLine("edge hidden", mark).isEmpty());

        // While the main window is in front the edge shows nothing: the first
        // button comes after another application is in front again.
        mark = program.mark();
        pushPointer({400, 300}, {0, -1000});
        QVERIFY(activate(target->window));
        QVERIFY(!program.waitForLine("edge watch on", mark).isEmpty());
        pushPointer({800, 300}, {0, -1000});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown top 765 0"));

        mark = program.mark();
        nudgePointer({0, 60});
        QVERIFY(!program.waitForLine("edge hidden", mark).isEmpty());
        QCOMPARE(activeWindow(), target->window);

        // The main window minimized: the edge shows the button again, and
        // the button restores the window.
        key(QStringLiteral("F12"));
        QVERIFY(waitUntil([&] { return activeWindow() == main; }, 5000));
        mark = program.mark();
        key(QStringLiteral("F12"));
        QVERIFY(waitUntil([&] { return isMinimized(main); }, 5000));
        QVERIFY(!program.waitForLine("edge watch on", mark).isEmpty());
        pushPointer({1000, 300}, {0, -1000});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown top 965 0"));
        run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY2(waitUntil([&] { return activeWindow() == main && !isMinimized(main); }, 5000),
                 "the button did not restore the window");
    }

    // The edges are those of the screen the pointer is on, as it is now: a
    // smaller screen moves the bottom edge up, and where two monitors meet
    // there is no edge.
    void screenEdgesFollowTheLayout()
    {
        ProgramFolder folder;
        SettingsRecord settings = settingsWithF12();
        settings.edgeRight = 1;
        settings.edgeBottom = 1;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
        RunningProgram program(folder);
        QVERIFY(program.waitForWindow());
        std::unique_ptr<PasteTarget> target = startRecordedTarget(program, folder);
        QVERIFY(target);
        ScreenLayout layout;

        int mark = program.mark();
        layout.shrinkTo1024x768();
        QVERIFY(!program.waitForLine("edge watch on 2", mark).isEmpty());
        mark = program.mark();
        pushPointer({512, 300}, {0, 2000});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown bottom 477 746"));
        mark = program.mark();
        nudgePointer({0, -100});
        QVERIFY(!program.waitForLine("edge hidden", mark).isEmpty());

        mark = program.mark();
        layout.restoreSize();
        layout.splitInTwo();
        QVERIFY2(!program.waitForLine("edge watch on 3", mark).isEmpty(),
                 qPrintable(program.lines().mid(mark).join('|')));
        // Pushed right from the left monitor, the pointer passes the shared
        // edge and stops at the right monitor's right edge.
        mark = program.mark();
        pushPointer({300, 500}, {2000, 0});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown right 1210 489"));
        mark = program.mark();
        nudgePointer({-100, 0});
        QVERIFY(!program.waitForLine("edge hidden", mark).isEmpty());
        // 60 pixels into the right monitor is its corner, though mid-screen.
        pushPointer({700, 500}, {0, 2000});
        pushPointer({1000, 500}, {0, 2000});
        QCOMPARE(firstEdgeShown(program, mark), QStringLiteral("edge shown bottom 965 1002"));
    }

    // A key bound in the desktop's own shortcut settings runs
    // "rovan-clipboard --toggle": the running copy does what the activation
    // key does, and the command ends at once.
    void toggleCommandBringsUpAndMinimizesTheWindow()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY2(main, "the main window did not appear");
        QVERIFY2(!program.waitForLine("instance channel /", 0).isEmpty(), qPrintable(program.lines().join('|')));
        const std::unique_ptr<PasteTarget> target = startRecordedTarget(program, folder);
        QVERIFY(target);

        int mark = program.mark();
        QCOMPARE(runSecondStart(folder, {QStringLiteral("--toggle")}), 0);
        QVERIFY(!program.waitForLine("instance request toggle", mark).isEmpty());
        QVERIFY2(waitUntil([&] { return activeWindow() == main && !isMinimized(main); }, 5000),
                 "--toggle did not bring the window up");

        QCOMPARE(runSecondStart(folder, {QStringLiteral("--toggle")}), 0);
        QVERIFY2(waitUntil([&] { return isMinimized(main); }, 5000), "--toggle again did not minimize the window");

        // --show brings the window up and leaves it up.
        QCOMPARE(runSecondStart(folder, {QStringLiteral("--show")}), 0);
        QVERIFY2(waitUntil([&] { return activeWindow() == main && !isMinimized(main); }, 5000),
                 "--show did not bring the window up");
        mark = program.mark();
        QCOMPARE(runSecondStart(folder, {QStringLiteral("--show")}), 0);
        QVERIFY(!program.waitForLine("instance request show", mark).isEmpty());
        QVERIFY(!program.waitForLine("activation ", mark).isEmpty());
        QVERIFY(!isMinimized(main));
        QCOMPARE(activeWindow(), main);
        QCOMPARE(findWindows(QLatin1String(kMainTitlePattern)).size(), 1);
    }

    void activationKeyHeldByAnotherProgramIsReported()
    {
        // Another client holds F12 in every modifier state.
        Display *other = XOpenDisplay(nullptr);
        QVERIFY(other);
        XGrabKey(other, XKeysymToKeycode(other, XK_F12), AnyModifier, DefaultRootWindow(other), False, GrabModeAsync,
                 GrabModeAsync);
        XSync(other, False);
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        RunningProgram program(folder);
        QVERIFY(program.waitForWindow());
        QVERIFY(!program.waitForLine("activation key taken", 0).isEmpty());
        QList<quint64> notice;
        QVERIFY(waitUntil([&] { return !(notice = findWindows("^ Rovan Clipboard$", program.process().processId())).isEmpty(); },
                          8000));
        XCloseDisplay(other);
    }

    void pastingLetterPastesIntoTheTarget()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        for (int s = 0; s < 2; ++s)
            putTextClip(folder.file(QStringLiteral("Data/Clips/Clip%1.img").arg(s)),
                        folder.file(QStringLiteral("Data/Clips/Clip%1.tmb").arg(s)),
                        QByteArray("letter clip ") + char('A' + s));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const std::unique_ptr<PasteTarget> recorded = startRecordedTarget(program, folder);
        QVERIFY(recorded);
        PasteTarget &target = *recorded;

        key(QStringLiteral("F12"));
        QVERIFY(waitUntil([&] { return activeWindow() == main; }, 5000));
        key(QStringLiteral("b"));
        QVERIFY2(waitUntil([&] { return target.value("field1") == "letter clip B"; }, 5000),
                 qPrintable(target.value("field1")));
    }

    // The pasting keys are the keys in the places of A..Z and 1..4, whatever
    // the layout types on them: on a French keyboard the 1 key types "&".
    void pastingDigitOnAFrenchLayout()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        for (int s = 0; s < 27; ++s)
            putTextClip(folder.file(QStringLiteral("Data/Clips/Clip%1.img").arg(s)),
                        folder.file(QStringLiteral("Data/Clips/Clip%1.tmb").arg(s)),
                        "clip " + QByteArray::number(s));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const std::unique_ptr<PasteTarget> target = startRecordedTarget(program, folder);
        QVERIFY(target);
        run(QStringLiteral("setxkbmap"), {QStringLiteral("fr")});
        QVERIFY(activate(main));
        key(QStringLiteral("ampersand"));
        const bool pasted = waitUntil([&] { return target->value("field1") == "clip 26"; }, 5000);
        run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
        QVERIFY2(pasted, qPrintable(target->value("field1")));
    }

    void onTopModeKeepsTheTargetActiveAndPastesIntoIt()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        putTextClip(folder.file("Data/Clips/Clip0.img"), folder.file("Data/Clips/Clip0.tmb"), "floating paste");
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const std::unique_ptr<PasteTarget> recorded = startRecordedTarget(program, folder);
        QVERIFY(recorded);
        PasteTarget &target = *recorded;

        int mark = program.mark();
        clickAt(main, kClipboardHeader.x(), kClipboardHeader.y());
        QVERIFY(!program.waitForLine("on top 1", mark).isEmpty());
        // The target gets the keyboard back, under the floating column.
        QVERIFY2(waitUntil([&] { return activeWindow() == target.window; }, 5000), "the target is not active");

        clickAt(main, slotPoint(0, 0).x(), slotPoint(0, 0).y());
        QVERIFY2(waitUntil([&] { return target.value("field1") == "floating paste"; }, 5000),
                 qPrintable(target.value("field1")));
        QVERIFY(waitUntil([&] { return activeWindow() == target.window; }, 5000));
        QVERIFY(!isMinimized(main));

        mark = program.mark();
        clickAt(main, kClipboardHeader.x(), kClipboardHeader.y());
        QVERIFY(!program.waitForLine("on top off", mark).isEmpty());
    }

    void searchFindsAClipInAnotherLibrary()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settingsWithF12().toBytes()));
        putTextClip(folder.file("Data/Lib0/Group0.0"), folder.file("Data/Lib0/Thumb0.0"), "nothing to see");
        putTextClip(folder.file("Data/Lib3/Group7.4"), folder.file("Data/Lib3/Thumb7.4"), "a needle in here");
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        QVERIFY(activate(main));

        int mark = program.mark();
        key(QStringLiteral("space"));
        run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("NEEDLE")});
        key(QStringLiteral("Return"));
        QVERIFY2(!program.waitForLine("search hit 3 7 4", mark).isEmpty(), qPrintable(program.lines().join('\n')));
        QVERIFY(!program.waitForLine("group 3 7", mark).isEmpty());
        // The pointer is on slot 4 of the group column, so the viewer shows that clip.
        const QPoint expected = windowOrigin(main) + slotPoint(kGroupColumnLeft, 4);
        const QPoint at = pointer();
        QVERIFY2(qAbs(at.y() - expected.y()) < px(120) && qAbs(at.x() - expected.x()) < px(1284),
                 qPrintable(QStringLiteral("pointer at %1,%2, slot centre at %3,%4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(expected.x())
                                .arg(expected.y())));

        // No further hit: the program says so and goes back to library 0.
        mark = program.mark();
        key(QStringLiteral("Return"));
        QList<quint64> message;
        QVERIFY(waitUntil([&] { return !(message = findWindows("^Clipboard$", program.process().processId())).isEmpty(); },
                          8000));
        QVERIFY(activate(message.first()));
        key(QStringLiteral("Return"));
        QVERIFY(!program.waitForLine("search complete", mark).isEmpty());
        QVERIFY(!program.waitForLine("group 0 0", mark).isEmpty());

        // The Enter that closed the message searched nothing; the next one
        // starts again from library 0 and finds the clip once more.
        mark = program.mark();
        QVERIFY(activate(main));
        key(QStringLiteral("Return"));
        QVERIFY2(!program.waitForLine("search hit 3 7 4", mark).isEmpty(), qPrintable(program.lines().mid(mark - 3).join(QLatin1Char('|'))));
        QCOMPARE(program.lines().mid(mark).filter(QStringLiteral("search hit")).size(), 1);
    }
};

QTEST_MAIN(TestE2eActivation)
#include "tst_e2e_activation.moc"
