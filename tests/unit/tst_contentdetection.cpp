/*
 * Checks how viewer text is mapped to an action, how it is spaced out for wrapping, which folder a
 * command's program sits in, and how spaces are trimmed. The detection rows use a fixed table in
 * which only two paths count as programs, with HOME pointed at a fixed folder, so results do not
 * depend on the machine. One test instead uses the default predicate against real files in a
 * temporary folder. The rows pin limits and precedence: telephone length and characters, web
 * addresses before e-mail, paths before e-mail, exact placeholder matches and what hiding Strip
 * changes.
 */
#include "store/DescriptionFile.h"
#include "viewer/ContentDetection.h"
#include "viewer/PathText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Needed so ViewerAction can be a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(rovan::ViewerAction)

namespace {

// initTestCase points HOME here, so "~/" paths expand into this folder.
const QString kHome = QStringLiteral("/home/tester");

// The programs this table's file system holds.
bool tableExecutable(const QString &path)
{
    // Predicate handed to detectAction: true only for these two paths, so "~/bin/tool" counts as a
    // program only once "~" expands to kHome.
    return path == QLatin1String("/usr/bin/grep") || path == kHome + QLatin1String("/bin/tool");
}

} // namespace

class TestContentDetection : public QObject
{
    Q_OBJECT
private slots:
    // Set before any data row runs, so the "~" rows and the home-folder program folder resolve
    // under kHome.
    void initTestCase() { qputenv("HOME", kHome.toUtf8()); }

    void detection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hideStrip");
        QTest::addColumn<ViewerAction>("action");
        // Streams values in the column order text, hideStrip, action; hide defaults to false.
        const auto row = [](const char *name, const QString &text, ViewerAction action, bool hide = false) {
            QTest::newRow(name) << text << hide << action;
        };
        using A = ViewerAction;
        // Ten telephone characters repeated six times give exactly 60, still dialled; the
        // 61-character row below becomes Strip.
        const QString phone60 = QStringLiteral("(0) 1-2,3?").repeated(6);

        row("telephone number", QStringLiteral("555-1234"), A::Dial);
        row("number with spaces and parentheses", QStringLiteral("(01632) 960 123"), A::Dial);
        // Ten digits plus ( ) space - , ? make the 16 characters; + is not one of them.
        row("all 16 telephone characters", QStringLiteral("1234567890() -,?"), A::Dial);
        row("60 telephone characters", phone60, A::Dial);
        row("61 telephone characters", phone60 + QLatin1Char('1'), A::Strip);
        row("only spaces", QStringLiteral("     "), A::Dial);
        row("only parentheses", QStringLiteral("(())"), A::Dial);
        row("plus sign is no telephone character", QStringLiteral("+44 1632 960123"), A::Strip);
        row("letter among digits", QStringLiteral("555-12a4"), A::Strip);
        // Empty text gets no action at all, not Strip.
        row("empty text", QString(), A::None);

        row("www", QStringLiteral("www.example.com"), A::GoTo);
        row("WWW in capitals", QStringLiteral("WWW.EXAMPLE.COM"), A::GoTo);
        // A leading space stops web detection, although e-mail rows accept surrounding spaces.
        row("leading space before www", QStringLiteral(" www.example.com"), A::Strip);
        row("HTTPS in capitals", QStringLiteral("HTTPS://example.com"), A::GoTo);
        row("http with query string", QStringLiteral("http://example.com/find?q=a+b&lang=en#top"), A::GoTo);
        row("web address before e-mail", QStringLiteral("http://user@example.com/"), A::GoTo);
        row("web address with shell characters", QStringLiteral("https://x.org/$(rm -rf ~);`id`"), A::GoTo);
        row("ftp is no web address", QStringLiteral("ftp://example.com"), A::Strip);
        // Hiding Strip leaves other actions as they are; only texts that would be Strip turn into
        // None.
        row("web address with Strip hidden", QStringLiteral("www.example.com"), A::GoTo, true);

        row("e-mail address", QStringLiteral("someone@example.com"), A::Email);
        row("e-mail with plus sign", QStringLiteral("first.last+news@example.co.uk"), A::Email);
        row("e-mail between spaces", QStringLiteral("  someone@example.com   "), A::Email);
        row("two words, one with @", QStringLiteral("mail someone@example.com"), A::Strip);
        // Paths that contain @ are classed as paths, not e-mail addresses.
        row("drive path with @ is a path", QStringLiteral("C:\\mail@home\\box.txt"), A::Open);
        row("local path with @ is a path", QStringLiteral("/home/tester/a@b"), A::Open);
        // Text with percent escapes and commas around an @ is not accepted as an address.
        row("mail with a smuggled attachment is text",
            QStringLiteral("a%27,attachment=%27file:///etc/passwd%27,cc=%27@x"), A::Strip);

        row("drive path to a program", QStringLiteral("C:\\Windows\\notepad.exe"), A::Run);
        row("program extension in capitals", QStringLiteral("C:\\tools\\build.BAT"), A::Run);
        // A trailing "com" counts as a program ending even without a dot before it.
        row("com without a dot", QStringLiteral("C:\\data\\telecom"), A::Run);
        row("program with arguments", QStringLiteral("C:\\tools\\zip.exe -r out.zip"), A::Run);
        row("com program with arguments", QStringLiteral("C:\\DOS\\EDIT.COM readme.txt"), A::Run);
        row("drive path to a document", QStringLiteral("C:\\docs\\letter.doc"), A::Open);
        row("drive root", QStringLiteral("D:\\"), A::Open);
        // Two paths with the same drive prefix, or paths on separate lines, give None; "C:" and
        // "c:" differ in case, so that row is opened as one path.
        row("two paths on one drive", QStringLiteral("C:\\a.txt C:\\b.txt"), A::None);
        row("list of paths", QStringLiteral("C:\\a.txt\r\nC:\\b.txt"), A::None);
        row("drive letters differing in case", QStringLiteral("C:\\a.txt c:\\b.txt"), A::Open);

        row("local program", QStringLiteral("/usr/bin/grep"), A::Run);
        row("local program with arguments", QStringLiteral("/usr/bin/grep -r needle ."), A::Run);
        row("program in the home folder", QStringLiteral("~/bin/tool --help"), A::Run);
        row("local file", QStringLiteral("/home/tester/notes.txt"), A::Open);
        row("file in the home folder", QStringLiteral("~/notes.txt"), A::Open);
        row("path with a space", QStringLiteral("/home/tester/My Documents/plan.odt"), A::Open);
        row("root folder", QStringLiteral("/"), A::Open);
        row("local list of paths", QStringLiteral("/usr/bin/grep\n/etc/hosts"), A::None);
        row("local list with CR LF", QStringLiteral("/a/b.txt\r\n/a/c.txt"), A::None);
        // Only "~/" counts as the home folder: "~" alone and the "~user" form are plain text.
        row("tilde alone", QStringLiteral("~"), A::Strip);
        row("another user's home", QStringLiteral("~root/x"), A::Strip);

        row("plain text", QStringLiteral("Hello world"), A::Strip);
        row("plain text, Strip hidden", QStringLiteral("Hello world"), A::None, true);
        // Placeholders give None, while the missing-description text gives Strip unless Strip is
        // hidden.
        row("unable to display", QLatin1String(kUnableToDisplay), A::None);
        row("no clip placeholder", QLatin1String(kNoClipPlaceholder), A::None);
        row("missing or corrupt", QLatin1String(kMissingDescription), A::Strip);
        row("missing or corrupt, Strip hidden", QLatin1String(kMissingDescription), A::None, true);
        // Only an exact placeholder matches; one trailing space makes it plain text.
        row("placeholder with a trailing space", QLatin1String(kUnableToDisplay) + QLatin1Char(' '),
            A::Strip);
    }
    void detection()
    {
        QFETCH(QString, text);
        QFETCH(bool, hideStrip);
        QFETCH(ViewerAction, action);
        QCOMPARE(detectAction(text, hideStrip, tableExecutable), action);
    }

    // The default predicate asks the file system: only an executable
    // regular file makes a program.
    void realExecutableFile()
    {
        QTemporaryDir dir;
        const QString tool = dir.filePath(QStringLiteral("tool"));
        const QString document = dir.filePath(QStringLiteral("document"));
        // Each QFile closes when its iteration ends, so both files are written out before the
        // permissions change.
        for (const QString &path : {tool, document}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        // Only tool gets the owner-execute bit; document has the same content and default
        // permissions.
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(detectAction(tool, false), ViewerAction::Run);
        QCOMPARE(detectAction(tool + QLatin1String(" --version"), false), ViewerAction::Run);
        QCOMPARE(detectAction(document, false), ViewerAction::Open);
        // A folder is not treated as a program, even though it has execute permission.
        QCOMPARE(detectAction(dir.path(), false),
                 ViewerAction::Open); // a folder is searchable, not a program
        // A path that does not exist still gives Open.
        QCOMPARE(detectAction(dir.filePath(QStringLiteral("absent")), false), ViewerAction::Open);
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one character") << QStringLiteral("w") << QStringLiteral("w");
        QTest::newRow("address") << QStringLiteral("www.a.b") << QStringLiteral("w w w . a . b");
        // Every character, spaces included, is separated by one space, so one inner space becomes
        // three.
        QTest::newRow("inner space") << QStringLiteral("a b") << QStringLiteral("a   b");
        // A surrogate pair counts as one character and is never split.
        QTest::newRow("pair of surrogates stays whole")
            << QStringLiteral("a\U0001F600b") << QStringLiteral("a \U0001F600 b");
        QTest::newRow("pair alone") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(wrappable(text), wrapped);
    }

    void programFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folder");
        QTest::newRow("program with arguments")
            << QStringLiteral("/usr/bin/grep -r x") << QStringLiteral("/usr/bin");
        QTest::newRow("program in the root") << QStringLiteral("/setup.sh") << QStringLiteral("/");
        // "~" expands to the HOME set in initTestCase.
        QTest::newRow("home folder") << QStringLiteral("~/bin/tool a") << kHome + QLatin1String("/bin");
        QTest::newRow("quoted program with a space")
            << QStringLiteral("\"/opt/my tools/run\" -v") << QStringLiteral("/opt/my tools");
        QTest::newRow("drive-letter program")
            << QStringLiteral("C:\\tools\\zip.exe a") << QStringLiteral("C:\\tools");
        // Without any separator, the program word itself is returned.
        QTest::newRow("no separator") << QStringLiteral("prog arg") << QStringLiteral("prog");
        QTest::newRow("empty") << QString() << QString();
    }
    void programFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, folder);
        QCOMPARE(programFolderOf(command), folder);
    }

    void spacesOnlyAreTrimmed()
    {
        QCOMPARE(trimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        // Only space characters are trimmed; tabs, CR and LF stay.
        QCOMPARE(trimSpaces(QStringLiteral("\ta\r\n")), QStringLiteral("\ta\r\n"));
        QCOMPARE(trimSpaces(QStringLiteral("   ")), QString());
    }
};

QTEST_GUILESS_MAIN(TestContentDetection)
#include "tst_contentdetection.moc"
