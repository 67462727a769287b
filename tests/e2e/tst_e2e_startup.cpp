/*
 * Checks end to end how the program starts. The tests cover the files it creates, handing over to
 * a copy already running, --show, and runs with no display or one that cannot be reached. They
 * also cover settings it cannot use, forgetting old clips, and store files that are links. Each
 * test uses a fresh ProgramFolder. Runs that keep a window use RunningProgram and wait for its
 * window and report lines. Runs that must end by themselves use runToTheEnd and check the exit
 * status and the output. Report lines written at start are looked for from mark 0.
 */
#include "E2eSupport.h"

#include "capture/DateStamp.h"
#include "settings/SettingsRecord.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramVersion.h"

using namespace e2e;

namespace {

// Runs the program until it ends by itself (bounded); its exit status, or
// -1 when it crashed, aborted or had to be killed.
int runToTheEnd(const ProgramFolder &folder, const QProcessEnvironment &environment, const QStringList &arguments,
                QByteArray &out, QByteArray &error)
{
    // The program gets only the environment given, so a test can remove or change the display
    // variables.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(folder.executable(), arguments);
    // Five seconds bound a run that should end at once; a run still going is killed and counts as
    // -1.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
        // On this path out and error are left as the caller passed them.
        return -1;
    }
    out = process.readAllStandardOutput();
    error = process.readAllStandardError();
    // A crash gives CrashExit, and its exit code means nothing, so it also counts as -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// An X display number with no server: none of its sockets exists.
QString absentDisplay()
{
    // Numbers 1999 down to 1901 are tried, and a number qualifies only if it has neither a socket
    // nor a lock file; an empty string comes back if all 99 are taken.
    for (int number = 1999; number > 1900; --number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}

} // namespace

class TestE2eStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void firstStartCreatesFilesAndShowsWindow()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");

        const QString title = windowTitle(window);
        // The captions are computed for the current time, so the title is checked against the ones
        // that apply now.
        QVERIFY2(rovan::runningCopyCaptions(QDateTime::currentDateTime()).contains(title), qPrintable(title));

        // Exact byte sizes are checked, so a change in any created file's layout makes this test
        // fail.
        const QList<QPair<QString, qint64>> files = {
            {"ClipZet.ini", 396},
            {"Clips.dat", 2},
            {"Bulk.dat", 19},
            {"Data/LibNames.dat", 6600},
            {"Data/LastLib.dat", 2},
            {"Data/LastLib2.dat", 2},
            {"Data/Lib0/GroupNames.dat", 6600},
            {"Data/Lib0/LastGroup.dat", 2},
        };
        for (const auto &[name, size] : files) {
            const QFileInfo info(folder.file(name));
            QVERIFY2(info.exists(), qPrintable(name));
            QCOMPARE(info.size(), size);
        }
        QVERIFY(QFileInfo(folder.file("Data/Clips")).isDir());
    }

    void secondCopyBringsTheFirstForwardAndEnds()
    {
        ProgramFolder folder;
        RunningProgram first(folder);
        const quint64 window = first.waitForWindow();
        QVERIFY(window);
        // The window is minimized first, so the test can see the second copy bring it back.
        run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)});
        QVERIFY(waitUntil([&] { return isMinimized(window); }, 5000));

        QProcess second;
        second.setProgram(folder.executable());
        second.start();
        // Started with no arguments, the second copy must end by itself with status 0.
        QVERIFY(second.waitForStarted(5000));
        QVERIFY2(second.waitForFinished(5000), "the second copy did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QVERIFY(waitUntil([&] { return activeWindow() == window && !isMinimized(window); }, 5000));
        // Exactly one main window exists, so the second copy did not open its own.
        QCOMPARE(findWindows(QLatin1String(kMainTitlePattern)).size(), 1);
    }
    // --show with no copy running starts the program with its window up,
    // though the settings ask for a minimized start.
    void showStartsTheProgramWhenNoneRuns()
    {
        ProgramFolder folder;
        rovan::SettingsRecord settings;
        // Both fields are set, so the settings really ask for a minimized start.
        settings.startMinimized = 1;
        settings.startMinimizedSet = 1;
        QVERIFY(rovan::replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
        RunningProgram program(folder, {QStringLiteral("--show")});
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");
        QVERIFY(!isMinimized(window));
        QVERIFY(!program.waitForLine("instance channel /", 0).isEmpty());
    }

    // Without any display, --version and --help still answer; a plain start
    // says in one line what it needs instead of aborting.
    void withoutADisplay()
    {
        ProgramFolder folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With all three variables removed, neither X11 nor Wayland can be reached.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        const auto start = [&](const QStringList &arguments, QByteArray &out, QByteArray &error) {
            return runToTheEnd(folder, environment, arguments, out, error);
        };
        QByteArray out;
        QByteArray error;
        QCOMPARE(start({QStringLiteral("--version")}, out, error), 0);
        QCOMPARE(out, QByteArray("rovan-clipboard ") + rovan::kProgramVersion + '\n');
        QCOMPARE(error, QByteArray());

        QCOMPARE(start({QStringLiteral("--help")}, out, error), 0);
        QVERIFY2(out.startsWith("Usage: rovan-clipboard") && out.contains("--toggle"), out.constData());

        // A plain start fails with status 1 and a single line on standard error, with nothing on
        // standard output.
        QCOMPARE(start({}, out, error), 1);
        QVERIFY2(error.startsWith("rovan-clipboard: needs an X11 or Wayland display") && error.count('\n') == 1,
                 error.constData());
        QCOMPARE(out, QByteArray());

        // An unknown option gives status 2, its own message, then the usage text.
        QCOMPARE(start({QStringLiteral("--frobnicate")}, out, error), 2);
        QVERIFY2(error.startsWith("rovan-clipboard: unknown option --frobnicate\nUsage:"), error.constData());
    }
    // A display that is named but does not answer: one line says which, and
    // the program ends with status 1 rather than in Qt's abort.
    void unreachableDisplayIsNamed_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("qtPlatform");
        QTest::addColumn<QString>("said");
        // Both X rows use the same absent number; in the second row the message still names the X
        // display, even though a Wayland display is also set.
        const QString absent = absentDisplay();
        QTest::newRow("DISPLAY names no server")
            << absent << "" << "" << "cannot reach the X display DISPLAY=" + absent;
        QTest::newRow("no compositor, no X server")
            << absent << "rovan-test-no-compositor" << ""
            << "cannot reach the X display DISPLAY=" + absent;
        QTest::newRow("xcb asked for without DISPLAY")
            << "" << "" << "xcb" << "Qt's xcb platform needs DISPLAY, which is not set";
        QTest::newRow("wayland asked for, compositor absent")
            << "" << "rovan-test-no-compositor" << "wayland"
            << "cannot reach the Wayland display WAYLAND_DISPLAY=rovan-test-no-compositor";
    }
    void unreachableDisplayIsNamed()
    {
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, qtPlatform);
        QFETCH(QString, said);
        ProgramFolder folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QList<QPair<QString, QString>> variables = {
            {"DISPLAY", display}, {"WAYLAND_DISPLAY", waylandDisplay}, {"QT_QPA_PLATFORM", qtPlatform}};
        // Each variable is removed and set again only when its column is not empty, so an empty
        // column means unset rather than set to an empty value.
        for (const auto &[name, value] : variables) {
            environment.remove(name);
            if (!value.isEmpty())
                environment.insert(name, value);
        }
        QByteArray out;
        QByteArray error;
        QCOMPARE(runToTheEnd(folder, environment, {}, out, error), 1);
        // The whole of standard error is compared, so any further output there fails the row.
        QCOMPARE(QString::fromUtf8(error), "rovan-clipboard: " + said + '\n');
    }

    // A settings file that cannot be read does not stop the program: it runs
    // on the defaults, leaves the file alone and says so once.
    void unreadableSettingsAreLeftAloneAndReported()
    {
        ProgramFolder folder;
        // A directory at the settings path makes the settings impossible to read as a file.
        QVERIFY(QDir().mkdir(folder.file(QStringLiteral("ClipZet.ini"))));
        RunningProgram program(folder);
        QVERIFY2(program.waitForWindow(), "the main window did not appear");
        QVERIFY(!program.waitForLine(QStringLiteral("settings not saved"), 0).isEmpty());
        // The directory is still there, so the program did not replace it with a file of defaults.
        QVERIFY(QFileInfo(folder.file(QStringLiteral("ClipZet.ini"))).isDir());
        // The report lines are counted only after this window appears, so a report repeated up to
        // that point is caught.
        QVERIFY(waitUntil([] { return !findWindows(QStringLiteral("^ Rovan Clipboard$")).isEmpty(); }, 5000));
        QCOMPARE(program.lines().filter(QStringLiteral("settings not saved")).size(), 1);
    }

    // A damaged "More Options" file does not stop the program either: it is
    // left as it was and told once.
    void damagedMoreOptionsFileIsLeftAloneAndReported()
    {
        ProgramFolder folder;
        const QString file = folder.file(QStringLiteral("MoreOptions.ini"));
        // The third line holds control bytes and no setting.
        const QByteArray damaged("[Clipboard]\nForgetAfterDays=3\n\x01\x02 not a setting\n");
        QVERIFY(rovan::replaceFileContent(file, damaged));
        RunningProgram program(folder);
        QVERIFY2(program.waitForWindow(), "the main window did not appear");
        QVERIFY(!program.waitForLine(QStringLiteral("more settings not used"), 0).isEmpty());
        QVERIFY(waitUntil([] { return !findWindows(QStringLiteral("^ Rovan Clipboard$")).isEmpty(); }, 5000));
        QCOMPARE(program.lines().filter(QStringLiteral("more settings not used")).size(), 1);
        // The file must be left byte for byte as written.
        QCOMPARE(rovan::readWholeFile(file), damaged);
    }

    // With "Forget clips older than 3 days" the start removes the older
    // clipboard clips, closes the column up and shows the rest.
    void oldClipboardClipsAreForgottenAtStart()
    {
        ProgramFolder folder;
        QVERIFY(rovan::replaceFileContent(folder.file(QStringLiteral("MoreOptions.ini")),
                                          "[Clipboard]\nForgetAfterDays=3\n"));
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/Clips"))));
        const QDateTime now = QDateTime::currentDateTime();
        // Ages 10, 0 and 4 days are for slots 0 to 2. With a 3-day limit, slots 0 and 2 go
        // ("forgot 2") and clip 1 moves up to slot 0.
        const QList<int> ages{10, 0, 4};
        for (int s = 0; s < ages.size(); ++s) {
            const QString data = folder.file(QStringLiteral("Data/Clips/Clip%1.img").arg(s));
            QVERIFY(rovan::writePlainText(data, "clip " + QByteArray::number(s)));
            QVERIFY(rovan::writeTextDescription(folder.file(QStringLiteral("Data/Clips/Clip%1.tmb").arg(s)),
                                                QStringLiteral("clip %1").arg(s)));
            QFile file(data);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The ages are given by the data files' modification times, set here after each file
            // is written.
            QVERIFY(file.setFileTime(now.addDays(-ages[s]), QFileDevice::FileModificationTime));
        }
        RunningProgram program(folder);
        QVERIFY2(program.waitForWindow(), "the main window did not appear");
        QVERIFY(!program.waitForLine(QStringLiteral("forgot 2"), 0).isEmpty());
        QByteArray first = rovan::readTextForEditing(folder.file(QStringLiteral("Data/Clips/Clip0.img")));
        // A trailing NUL is dropped before comparing, if there is one.
        first.chop(first.endsWith('\0') ? 1 : 0);
        QCOMPARE(first, QByteArray("clip 1"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Data/Clips/Clip1.img"))));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Data/Clips/Clip2.tmb"))));
    }

    // A store file that is a link (here to a file outside, holding a group
    // number out of range that start-up corrects) is never written through:
    // the program starts, leaves the link and its target alone, and says so.
    void linkedStoreFileIsLeftAloneAndReported()
    {
        ProgramFolder folder;
        QTemporaryDir outside;
        const QString decoy = outside.filePath(QStringLiteral("decoy"));
        const QByteArray decoyBytes("\x96\x00", 2); // 150
        QVERIFY(rovan::replaceFileContent(decoy, decoyBytes));
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/Lib0"))));
        const QString link = folder.file(QStringLiteral("Data/Lib0/LastGroup.dat"));
        // LastGroup.dat becomes a link to a file outside the program folder.
        QVERIFY(QFile::link(decoy, link));
        RunningProgram program(folder);
        QVERIFY2(program.waitForWindow(), "the main window did not appear");
        // The report line names the link's own path.
        QVERIFY(!program.waitForLine(QStringLiteral("linked store file ") + link, 0).isEmpty());
        QVERIFY(QFileInfo(link).isSymLink());
        // Start-up corrects an out-of-range group, yet the target is unchanged, so no write went
        // through the link.
        QCOMPARE(rovan::readWholeFile(decoy), decoyBytes);
    }
};

QTEST_GUILESS_MAIN(TestE2eStartup)
#include "tst_e2e_startup.moc"
