// The program on a Wayland desktop: a headless sway (started around this
// test by scripts/with-sway), native Wayland windows, the compositor's own
// clipboard tools, and a virtual pointer moved and clicked through sway's
// commands.
#include "E2eSupport.h"
#include "mainwindow/Twips.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace e2e;
using rovan::px;

namespace {

constexpr auto kTargetAppId = "pastetarget";
constexpr auto kProgramAppId = "rovan-clipboard";

// A window sway shows: its application id, whether it has the keyboard,
// and where its content is on the screen.
struct SwayWindow {
    QString appId;
    bool focused = false;
    QRect content;
};

void collectWindows(const QJsonObject &node, QList<SwayWindow> &windows)
{
    if (node.contains(QLatin1String("app_id")) && !node.value(QLatin1String("app_id")).isNull()) {
        const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
        const QJsonObject inner = node.value(QLatin1String("window_rect")).toObject();
        windows.append({node.value(QLatin1String("app_id")).toString(), node.value(QLatin1String("focused")).toBool(),
                        QRect(rect.value(QLatin1String("x")).toInt() + inner.value(QLatin1String("x")).toInt(),
                              rect.value(QLatin1String("y")).toInt() + inner.value(QLatin1String("y")).toInt(),
                              inner.value(QLatin1String("width")).toInt(), inner.value(QLatin1String("height")).toInt())});
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), windows);
    }
}

QList<SwayWindow> swayWindows()
{
    QList<SwayWindow> windows;
    collectWindows(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"), {"-t", "get_tree"}).toUtf8()).object(),
                   windows);
    return windows;
}

QString focusedAppId()
{
    for (const SwayWindow &window : swayWindows()) {
        if (window.focused)
            return window.appId;
    }
    return {};
}

std::optional<QRect> windowContent(const QString &appId)
{
    for (const SwayWindow &window : swayWindows()) {
        if (window.appId == appId)
            return window.content;
    }
    return std::nullopt;
}

void swayCommand(const QStringList &command)
{
    run(QStringLiteral("swaymsg"), command);
}

// Clicks the left button at a point of the screen.
void clickOnScreen(QPoint at)
{
    swayCommand({"seat", "seat0", "cursor", "set", QString::number(at.x()), QString::number(at.y())});
    swayCommand({"seat", "seat0", "cursor", "press", "button1"});
    swayCommand({"seat", "seat0", "cursor", "release", "button1"});
}

// The centre of a clipboard column slot in the main window.
QPoint slotCentre(int slot)
{
    return {px(36 + 252 + 1158), px(432 + 252 * slot + 120)};
}

void copyWithWlCopy(const QByteArray &text)
{
    QProcess copy;
    copy.start(QStringLiteral("wl-copy"), {});
    copy.write(text);
    copy.closeWriteChannel();
    // wl-copy serves the text from a process of its own and returns.
    QVERIFY(copy.waitForFinished(5000));
}

// The paste target as a native Wayland window.
class WaylandTarget
{
public:
    WaylandTarget()
    {
        m_process.setProgram(QStringLiteral(PASTETARGET_EXECUTABLE));
        m_process.setArguments({QStringLiteral("wayland target"), m_dir.filePath(QStringLiteral("state"))});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        m_process.setProcessEnvironment(environment);
        m_process.start();
    }
    ~WaylandTarget()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    QString value(const QString &key) const { return targetState(m_dir.filePath(QStringLiteral("state")), key); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace

class TestE2eWayland : public QObject
{
    Q_OBJECT

    QProcess m_pointer;

    // Waits for the program's start-up to end; true when it chose Wayland.
    static bool startedOnWayland(RunningProgram &program)
    {
        return !program.waitForLine("ready", 0, 15000).isEmpty()
            && !program.lines().filter(QStringLiteral("backend wayland")).isEmpty();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("needs a sway session (run through scripts/with-sway)");
        // A compositor without input devices offers its clients no pointer.
        m_pointer.start(QStringLiteral(WAYLANDPOINTER_EXECUTABLE), {});
        QVERIFY(m_pointer.waitForReadyRead(5000));
        QCOMPARE(m_pointer.readLine().trimmed(), QByteArray("ready"));
    }

    void cleanupTestCase()
    {
        m_pointer.closeWriteChannel();
        if (!m_pointer.waitForFinished(3000))
            m_pointer.kill();
    }

    void copyBecomesAClip()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        const int mark = program.mark();
        copyWithWlCopy("copied on Wayland");
        QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured 0"));
        QFile clip(folder.file("Data/Clips/Clip0.img"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        QVERIFY(clip.readAll().contains("copied on Wayland"));
    }

    // A click on a clip pastes it into the native window the user worked in,
    // typing the pasting keys through the program's own keyboard.
    void clickPastesIntoANativeField()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        int mark = program.mark();
        WaylandTarget target;
        QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 8000), "the target did not come up");
        QVERIFY(!program.waitForLine("target ", mark).isEmpty());
        mark = program.mark();
        copyWithWlCopy("pasted on Wayland");
        QCOMPARE(program.waitForLine("captured", mark), QStringLiteral("captured 0"));

        const std::optional<QRect> main = windowContent(kProgramAppId);
        QVERIFY(main);
        mark = program.mark();
        clickOnScreen(main->topLeft() + slotCentre(0));
        QCOMPARE(program.waitForLine("paste ", mark), QStringLiteral("paste typed"));
        QVERIFY2(waitUntil([&] { return target.value("field1") == "pasted on Wayland"; }, 5000),
                 qPrintable(target.value("field1") + " | " + program.lines().join('|')));
        QCOMPARE(focusedAppId(), QString::fromLatin1(kTargetAppId));
    }

    // The command a desktop shortcut runs brings the window up and, given
    // again, hands the keyboard back to the window the user worked in (sway
    // does not minimize: the window goes out of sight).
    void toggleCommandBringsUpAndPutsAwayTheWindow()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY2(startedOnWayland(program), qPrintable(program.lines().join('|')));
        WaylandTarget target;
        QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 8000), "the target did not come up");

        for (int round = 0; round < 2; ++round) {
            QCOMPARE(runSecondStart(folder, {"--toggle"}), 0);
            QVERIFY2(waitUntil([&] { return focusedAppId() == kProgramAppId; }, 5000),
                     qPrintable(program.lines().join('|')));
            QCOMPARE(runSecondStart(folder, {"--toggle"}), 0);
            QVERIFY2(waitUntil([&] { return focusedAppId() == kTargetAppId; }, 5000),
                     qPrintable(program.lines().join('|')));
        }
        QCOMPARE(program.lines().filter(QStringLiteral("instance request toggle")).size(), 4);
    }
};

QTEST_MAIN(TestE2eWayland)
#include "tst_e2e_wayland.moc"
