/*
 * Tests Launchers, which turns user text into a started program, against FakeProcessStarter. The
 * fake records each start (program, arguments, working folder) and each blocking run, resolves
 * program names from an executables table, and answers runs from a table of outputs. init gives
 * each test a fresh fake and Launchers, with xdg-mime answers that map text/plain to a gedit
 * desktop entry and application/msword to a writer entry, both written under a temporary share
 * folder by initTestCase. Most checks compare the exact argument list handed over and the exact
 * bytes of the launch file, which holds the last command line. Refusal tests expect nothing
 * started. The last test drives waitForSettledWindow through injected clock, foreground and
 * eligibility functions.
 */
#include "platform/fake/FakeProcessStarter.h"
#include "settings/SettingsRecord.h"
#include "store/StoreFile.h"
#include "viewer/LaunchSettle.h"
#include "viewer/Launchers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {

// Paths the fake reports for the helper programs; started programs are compared against them.
const QString kXdgOpen = QStringLiteral("/usr/bin/xdg-open");
const QString kXdgEmail = QStringLiteral("/usr/bin/xdg-email");
const QString kXdgMime = QStringLiteral("/usr/bin/xdg-mime");
const QString kEditor = QStringLiteral("/usr/bin/gedit");

} // namespace

// The launchers against a recording process starter: the exact argument
// vectors handed over, and the exact bytes of "lnch.dat".
class TestLaunchers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Ends in a slash so that file names such as the launch file can be appended directly.
    QString m_programFolder;
    QString m_home;
    QString m_share;
    std::unique_ptr<FakeProcessStarter> m_fake;
    std::unique_ptr<Launchers> m_launchers;

    // Current bytes of the launch file Launchers writes, read back to check what was recorded.
    QByteArray launchFile() const { return readWholeFile(m_launchers->launchFilePath()); }
    // Creates the parent folders and writes placeholder text. A failed write aborts the run,
    // because later checks depend on the file existing. Returns the path so calls can be nested.
    QString makeFile(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        if (!replaceFileContent(path, "text\n"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // One program started with these arguments, and "lnch.dat" holding its
    // path, a space and the recorded argument.
    void verifyHandOff(const QString &program, const QStringList &arguments, const QString &recorded)
    {
        QCOMPARE(m_fake->started.size(), 1);
        QCOMPARE(m_fake->started[0].program, program);
        QCOMPARE(m_fake->started[0].arguments, arguments);
        QCOMPARE(launchFile(), (program + QLatin1Char(' ') + recorded).toUtf8());
    }
    // Makes the fake answer an "xdg-mime query default" call for the type with the desktop id and
    // a trailing newline, as the command prints it.
    void answerMime(const char *mimeType, const char *desktopId)
    {
        m_fake->outputs.insert(
            {kXdgMime, QStringLiteral("query"), QStringLiteral("default"), QLatin1String(mimeType)},
            QByteArray(desktopId) + '\n');
    }

private slots:
    // Runs once. HOME points at a temporary folder, so ~ expansion and the home working folder
    // land there. The two desktop entries give one Exec with a bare name and %U, and one with a
    // full path, an option, %f and a Path key.
    void initTestCase()
    {
        m_programFolder = m_dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        m_home = m_dir.filePath(QStringLiteral("home"));
        m_share = m_dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(m_programFolder) && QDir().mkpath(m_home));
        qputenv("HOME", QFile::encodeName(m_home));
        QVERIFY(replaceFileContent(makeFile(m_share + "/applications/org.gnome.gedit.desktop"),
                                   "[Desktop Entry]\nName=Text Editor\nExec=gedit %U\n"));
        QVERIFY(
            replaceFileContent(makeFile(m_share + "/applications/writer.desktop"),
                               "[Desktop Entry]\nExec=/opt/office/writer --nologo %f\nPath=/opt/office\n"));
    }

    // Runs before each test, so started, runs and the answers table start afresh; the launch file
    // is removed by hand because the program folder is shared between tests.
    void init()
    {
        m_fake = std::make_unique<FakeProcessStarter>();
        m_fake->executables = {
            {"xdg-open", kXdgOpen}, {"xdg-email", kXdgEmail}, {"xdg-mime", kXdgMime}, {"gedit", kEditor}};
        answerMime("text/plain", "org.gnome.gedit.desktop");
        answerMime("application/msword", "writer.desktop");
        QFile::remove(m_programFolder + QLatin1String(kLaunchFileName));
        m_launchers = std::make_unique<Launchers>(*m_fake, m_programFolder, QStringList{m_share});
    }

    // Go to and Email: one argument for xdg-open or xdg-email, and the
    // line of "lnch.dat" after the helper's path.
    void addressHandOff_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("argument");
        enum Helper { Web, Mail };
        // Mail selects startEmail and xdg-email; recorded is what follows the helper path in the
        // launch file, and argument is what is handed over, which differs once the text needs
        // percent-encoding.
        const auto row = [](Helper helper, const char *name, const char *text, const char *recorded,
                            const char *argument) {
            QTest::newRow(name) << (helper == Mail) << QString::fromUtf8(text) << QString::fromUtf8(recorded)
                                << QString::fromUtf8(argument);
        };
        row(Web, "www gets http", "www.example.com", "http://www.example.com", "http://www.example.com");
        row(Web, "spaces trimmed", "  www.example.com  ", "http://www.example.com", "http://www.example.com");
        row(Web, "letter case kept", "HTTPS://Example.org/UPPER", "HTTPS://Example.org/UPPER",
            "HTTPS://Example.org/UPPER");
        row(Web, "escapes kept", "http://x.org/a%20b", "http://x.org/a%20b", "http://x.org/a%20b");
        row(Web, "query string", "http://x.org/find?q=a+b&lang=en#top", "http://x.org/find?q=a+b&lang=en#top",
            "http://x.org/find?q=a+b&lang=en#top");
        // Space, backquote, pipe and double quote are percent-encoded in the argument but kept raw
        // in the launch file, while $, (, ) and ; pass unencoded.
        row(Web, "shell characters stay in one encoded argument",
            "www.x.org/$(touch /tmp/pwned);`id`|cat \"q\"",
            "http://www.x.org/$(touch /tmp/pwned);`id`|cat \"q\"",
            "http://www.x.org/$(touch%20/tmp/pwned);%60id%60%7Ccat%20%22q%22");
        row(Web, "backslash and braces", "http://www.x.org/a\\b{c}", "http://www.x.org/a\\b{c}",
            "http://www.x.org/a%5Cb%7Bc%7D");
        row(Mail, "mail address", " someone@example.com ", "mailto:someone@example.com",
            "mailto:someone@example.com");
        // A MAILTO prefix in any letter case is replaced by lower-case mailto rather than added
        // again.
        row(Mail, "mailto not doubled", "MAILTO:someone@example.com", "mailto:someone@example.com",
            "mailto:someone@example.com");
        row(Mail, "plus sign", "first.last+news@example.co.uk", "mailto:first.last+news@example.co.uk",
            "mailto:first.last+news@example.co.uk");
        // The argument begins with mailto: rather than the dash.
        row(Mail, "leading dash stays behind mailto", "-oProxy@x.org", "mailto:-oProxy@x.org",
            "mailto:-oProxy@x.org");
        // Letters beyond ASCII are UTF-8 percent-encoded in both the argument and the launch file.
        row(Mail, "letters beyond ASCII escaped", "jürgen@example.de", "mailto:j%C3%BCrgen@example.de",
            "mailto:j%C3%BCrgen@example.de");
    }
    void addressHandOff()
    {
        QFETCH(bool, mail);
        QFETCH(QString, text);
        QFETCH(QString, recorded);
        QFETCH(QString, argument);
        QVERIFY(mail ? m_launchers->startEmail(text) : m_launchers->openWebAddress(text));
        verifyHandOff(mail ? kXdgEmail : kXdgOpen, {argument}, recorded);
    }

    // Only a plain address reaches the mail program: anything that could add
    // a recipient, a header or an attachment starts nothing.
    void mailRefusals_data()
    {
        // Each row holds a comma, a quote, a query part, a path or a misplaced at sign, and each
        // must return false with nothing started.
        QTest::addColumn<QString>("text");
        QTest::newRow("attachment smuggled in quotes")
            << QStringLiteral("a%27,attachment=%27file:///etc/passwd%27,cc=%27@x");
        QTest::newRow("attach field") << QStringLiteral("a@b.com?subject=Hi&attach=/home/u/.ssh/id_rsa");
        QTest::newRow("attachment field") << QStringLiteral("mailto:a@b.com?ATTACHMENT=/etc/shadow");
        QTest::newRow("quotes and back quotes") << QStringLiteral("a@b.com`id`\"x\"");
        QTest::newRow("second recipient") << QStringLiteral("a@b.com,c@d.org");
        QTest::newRow("apostrophe") << QStringLiteral("o'neil@example.com");
        QTest::newRow("path") << QStringLiteral("/home/tester/a@b");
        QTest::newRow("two at signs") << QStringLiteral("a@b@c.org");
        QTest::newRow("empty local part") << QStringLiteral("@example.com");
    }
    void mailRefusals()
    {
        QFETCH(QString, text);
        QVERIFY(!m_launchers->startEmail(text));
        QVERIFY(m_fake->started.isEmpty());
    }

    void goToRefusals_data()
    {
        QTest::addColumn<QString>("address");
        // Whitespace inside the host or an empty host is refused, and the launch file stays empty
        // as well.
        QTest::newRow("line break in the host") << "www.example.com\n--flag";
        QTest::newRow("space in the host") << "www.exa mple.com";
        QTest::newRow("no host") << "http://";
    }
    void goToRefusals()
    {
        QFETCH(QString, address);
        QVERIFY(!m_launchers->openWebAddress(address));
        QVERIFY(m_fake->started.isEmpty());
        QVERIFY(launchFile().isEmpty());
    }

    void helpPage()
    {
        // Help page n is Help/n.htm under the program folder, opened with xdg-open and recorded as
        // the bare path.
        QVERIFY(m_launchers->openHelpPage(1));
        const QString page = m_programFolder + QLatin1String("Help/1.htm");
        verifyHandOff(kXdgOpen, {page}, page);
    }

    void run_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        // The command is split into words without a shell: the first word is the program, the rest
        // are literal arguments, and the program's folder becomes the working folder.
        QTest::newRow("program with arguments")
            << "/usr/bin/grep -r needle ."
            << "/usr/bin/grep" << QStringList{"-r", "needle", "."} << "/usr/bin";
        QTest::newRow("semicolon is no second command")
            << "/usr/bin/touch /tmp/a; rm -rf ~"
            << "/usr/bin/touch" << QStringList{"/tmp/a;", "rm", "-rf", "~"} << "/usr/bin";
        QTest::newRow("substitutions and pipes stay text")
            << "/bin/echo $(id) `id` | cat > /tmp/x"
            << "/bin/echo" << QStringList{"$(id)", "`id`", "|", "cat", ">", "/tmp/x"} << "/bin";
        // Double quotes group words and are removed, and a leading ~ expands to HOME.
        QTest::newRow("quoted argument is one word") << "~/bin/tool \"two words\" x" << m_home + "/bin/tool"
                                                     << QStringList{"two words", "x"} << m_home + "/bin";
        QTest::newRow("case kept") << "/opt/Tools/MyProg.EXE /S"
                                   << "/opt/Tools/MyProg.EXE" << QStringList{"/S"} << "/opt/Tools";
    }
    void run()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        // Surrounding spaces are added to show they are trimmed, both for splitting and in the
        // recorded line.
        QVERIFY(m_launchers->runCommandLine(QLatin1String("  ") + command + QLatin1Char(' ')));
        QCOMPARE(m_fake->started.size(), 1);
        QCOMPARE(m_fake->started[0].program, program);
        QCOMPARE(m_fake->started[0].arguments, arguments);
        QCOMPARE(m_fake->started[0].workingFolder, folder);
        QCOMPARE(launchFile(), command.toUtf8());
    }

    void runRefusals()
    {
        // A leading dash, blank text and an empty quoted program are each refused before anything
        // is recorded.
        for (const QString &command :
             {QStringLiteral("-rf /"), QStringLiteral("   "), QStringLiteral("\"\"")}) {
            QVERIFY2(!m_launchers->runCommandLine(command), qPrintable(command));
            QVERIFY(launchFile().isEmpty());
        }
        QVERIFY(m_fake->started.isEmpty());
        // A start that fails has its line recorded all the same.
        m_fake->starts = false;
        QVERIFY(!m_launchers->runCommandLine(QStringLiteral("/nowhere/prog a")));
        QCOMPARE(launchFile(), QByteArray("/nowhere/prog a"));
    }

    void openFolder()
    {
        // A folder name with quotes, a dollar and a space goes over as one argument, and the
        // trailing slash is dropped in both the argument and the recorded line.
        const QString folder = m_dir.filePath(QStringLiteral("My \"odd\" $folder"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_launchers->openPath(folder + QLatin1Char('/')));
        verifyHandOff(kXdgOpen, {folder}, folder);
    }

    void openFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        // A file name starting with a dash and holding quotes and spaces must still reach the
        // editor as a single argument.
        const QString odd = m_dir.filePath(QStringLiteral("-rf 'x' notes.txt"));
        QTest::newRow("file") << odd << odd;
        QTest::newRow("spaces around") << QLatin1String("  ") + odd + QLatin1String(" ") << odd;
        QTest::newRow("home folder") << "~/plan.txt" << m_home + QLatin1String("/plan.txt");
    }
    void openFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, file);
        makeFile(file);
        QVERIFY(m_launchers->openPath(text));
        // Opening a file first asks xdg-mime for the default entry of its type, with a timeout of
        // at most two seconds, then starts that entry's program directly with the file, in the
        // home folder.
        QCOMPARE(m_fake->runs.size(), 1);
        QCOMPARE(m_fake->runs[0].program, kXdgMime);
        QCOMPARE(m_fake->runs[0].arguments, (QStringList{"query", "default", "text/plain"}));
        QVERIFY(m_fake->runs[0].timeoutMs > 0 && m_fake->runs[0].timeoutMs <= 2000);
        verifyHandOff(kEditor, {file}, file);
        QCOMPARE(m_fake->started[0].workingFolder, m_home);
    }

    void openFileInTheProgramsFolder()
    {
        // The writer entry's full path, option and %f give the program and arguments, and its Path
        // key gives the working folder.
        const QString file = makeFile(m_dir.filePath(QStringLiteral("letter.doc")));
        QVERIFY(m_launchers->openPath(file));
        QCOMPARE(m_fake->started[0].program, QStringLiteral("/opt/office/writer"));
        QCOMPARE(m_fake->started[0].arguments, (QStringList{"--nologo", file}));
        QCOMPARE(m_fake->started[0].workingFolder, QStringLiteral("/opt/office"));
    }

    void openRefusals()
    {
        // Refused: a missing file, a relative path, a drive-letter path, and a type with no
        // xdg-mime answer.
        makeFile(m_dir.filePath(QStringLiteral("photo.xcf")));
        const QString relative = QStringLiteral("notes.txt");
        QVERIFY(!m_launchers->openPath(m_dir.filePath(QStringLiteral("absent.txt"))));
        QVERIFY(!m_launchers->openPath(relative));
        QVERIFY(!m_launchers->openPath(QStringLiteral("C:\\docs\\letter.doc")));
        QVERIFY(!m_launchers->openPath(m_dir.filePath(QStringLiteral("photo.xcf")))); // no program for it
        QVERIFY(m_fake->started.isEmpty());
        QVERIFY(launchFile().isEmpty());
    }

    void missingHelpersFailSilently()
    {
        // With no helpers found, every call returns false without running a query or starting
        // anything, and nothing is recorded.
        m_fake->executables.clear();
        QVERIFY(!m_launchers->openWebAddress(QStringLiteral("www.example.com")));
        QVERIFY(!m_launchers->startEmail(QStringLiteral("a@b.com")));
        QVERIFY(!m_launchers->openPath(m_dir.path()));
        QVERIFY(!m_launchers->openPath(makeFile(m_dir.filePath(QStringLiteral("x.txt")))));
        QVERIFY(m_fake->started.isEmpty() && m_fake->runs.isEmpty());
        QVERIFY(launchFile().isEmpty());
    }

    // The file holds exactly the last line: a shorter one leaves nothing of a longer one behind.
    void launchFileHoldsTheLastLine()
    {
        // The non-ASCII path segment is written as UTF-8 in the launch file, and the shorter mail
        // line then replaces it whole.
        QVERIFY(m_launchers->openWebAddress(QStringLiteral("www.a-rather-long-address.example.com/путь")));
        QCOMPARE(
            launchFile(),
            QStringLiteral("%1 http://www.a-rather-long-address.example.com/путь").arg(kXdgOpen).toUtf8());
        QVERIFY(m_launchers->startEmail(QStringLiteral("a@b.c")));
        QCOMPARE(launchFile(), (kXdgEmail + QLatin1String(" mailto:a@b.c")).toUtf8());
    }

    void favouritePrograms()
    {
        // progType1 to progType4 hold one file type per favourite slot, and a blank entry counts
        // as unallocated.
        SettingsRecord settings;
        settings.progType1 = QStringLiteral("txt");
        settings.progType2 = QStringLiteral("doc");
        settings.progType3 = QStringLiteral("   ");
        settings.progType4 = QStringLiteral("xcf");
        // A favourite starts the type's program with no file: the Exec field codes are dropped,
        // leaving writer only its --nologo, and gedit runs in HOME.
        QVERIFY(m_launchers->startFavouriteProgram(settings, 1));
        QCOMPARE(m_fake->started.size(), 1);
        QCOMPARE(m_fake->started[0].program, kEditor);
        QCOMPARE(m_fake->started[0].arguments, QStringList());
        QCOMPARE(m_fake->started[0].workingFolder, m_home);
        QVERIFY(m_launchers->startFavouriteProgram(settings, 2));
        QCOMPARE(m_fake->started[1].program, QStringLiteral("/opt/office/writer"));
        QCOMPARE(m_fake->started[1].arguments, QStringList{"--nologo"});

        // Slot 3 is blank, so no xdg-mime query is made; slots 0 and 5 lie outside 1 to 4.
        const int queries = m_fake->runs.size();
        QVERIFY(!m_launchers->startFavouriteProgram(settings, 3)); // unallocated: nothing asked
        QCOMPARE(m_fake->runs.size(), queries);
        QVERIFY(!m_launchers->startFavouriteProgram(settings, 4)); // no program for the type
        QVERIFY(!m_launchers->startFavouriteProgram(settings, 0));
        QVERIFY(!m_launchers->startFavouriteProgram(settings, 5));
        // A failing start adds nothing to started, and favourites never write the launch file.
        m_fake->starts = false;
        QVERIFY(!m_launchers->startFavouriteProgram(settings, 1));
        QCOMPARE(m_fake->started.size(), 2);
        QVERIFY(launchFile().isEmpty()); // started directly, not through the launcher
    }

    void programForType()
    {
        // gedit's Exec has only %U after the name, so the argument list is empty and the working
        // folder is HOME.
        const std::optional<ProgramCommand> program = m_launchers->findProgramForType(QStringLiteral("txt"));
        QVERIFY(program);
        QCOMPARE(*program, (ProgramCommand{kEditor, {}, m_home}));
        QVERIFY(!m_launchers->findProgramForType(QString()));
        // An answer naming an entry outside the applications folders is no program.
        answerMime("text/html", "../../etc/evil.desktop");
        QVERIFY(!m_launchers->findProgramForType(QStringLiteral("htm")));
        // The program of an entry must be found on the search path.
        m_fake->executables.remove(QStringLiteral("gedit"));
        QVERIFY(!m_launchers->findProgramForType(QStringLiteral("txt")));
    }

    // The window a started program brings up gets the clip once it has stayed
    // in front: not a splash screen that gives way, not the window the user
    // was in, not one of ours; nothing when none settles in time.
    void startedProgramsWindowSettles_data()
    {
        QTest::addColumn<QList<WindowId>>("inFront"); // one entry each 100 ms, the last one stays
        QTest::addColumn<WindowId>("expected");
        // The eligible lambda below excludes ids 1 and 2, the window that was in front before and
        // our own window.
        const WindowId before = 1, own = 2, splash = 10, editor = 11;
        QTest::newRow("straight up") << QList<WindowId>{editor} << editor;
        QTest::newRow("after a splash screen")
            << QList<WindowId>{before, splash, splash, splash, 0, editor} << editor;
        QTest::newRow("our own window passed over") << QList<WindowId>{own, own, own, own, own, own, editor} << editor;
        QTest::newRow("nothing new comes") << QList<WindowId>{before} << WindowId(0);
        // Alternates two ids every 200 ms over 20 s of samples, so no window stays in front long
        // enough.
        QTest::newRow("never settles")
            << [&] {
                   QList<WindowId> flapping;
                   for (int i = 0; i < 200; ++i)
                       flapping << (i % 4 < 2 ? splash : editor);
                   return flapping;
               }()
            << WindowId(0);
    }
    void startedProgramsWindowSettles()
    {
        QFETCH(QList<WindowId>, inFront);
        QFETCH(WindowId, expected);
        // Simulated clock: wait advances elapsed instead of sleeping, and foreground returns the
        // entry for the current 100 ms step, holding the last entry once the list runs out.
        int elapsed = 0;
        LaunchWatch watch;
        watch.foreground = [&] { return inFront.value(elapsed / 100, inFront.last()); };
        watch.eligible = [](WindowId window) { return window != 1 && window != 2; };
        watch.wait = [&](int ms) { elapsed += ms; };
        const std::optional<WindowId> settled = waitForSettledWindow(watch);
        // value_or(0) makes no result compare equal to 0, which the rows use for no settled
        // window.
        QCOMPARE(settled.value_or(0), expected);
        if (settled) {
            // In front, unchanged, for the whole settling time before it.
            for (int t = elapsed - watch.settleMs; t <= elapsed; t += 100)
                QCOMPARE(inFront.value(t / 100, inFront.last()), expected);
        } else {
            // Giving up must not happen before the slow-start limit has passed on the simulated
            // clock.
            QVERIFY(elapsed >= watch.slowStartMs);
        }
    }
};

// Runs the tests under a QCoreApplication, so nothing here needs a display.
QTEST_GUILESS_MAIN(TestLaunchers)
#include "tst_launchers.moc"
