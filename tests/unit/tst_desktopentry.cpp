/*
 * Checks how a file is opened with a desktop entry. The tests cover splitting an Exec line into
 * arguments under its quoting rules, expanding field codes with a file, and parsing the [Desktop
 * Entry] group. They also cover finding an entry by id across data folders and building the data
 * folder list from the XDG variables. Entries for lookup are written under applications/ in
 * folders inside a temporary directory, so no real system entry is touched.
 */
#include "store/StoreFile.h"
#include "viewer/DesktopEntry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

using OptionalArguments = std::optional<QStringList>;
// Registers the optional list as a data column type, with nullopt meaning the Exec line fails to
// split.
Q_DECLARE_METATYPE(OptionalArguments)

class TestDesktopEntry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString folder(const QString &name) const { return m_dir.filePath(name); }
    void writeEntry(const QString &dataFolder, const QString &relative, const QByteArray &content)
    {
        // Lookup searches dataFolder/applications, so the entry goes there, with any subfolders
        // created first.
        const QString file = dataFolder + QLatin1String("/applications/") + relative;
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(replaceFileContent(file, content));
    }

private slots:
    void splitting_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<OptionalArguments>("arguments");
        // Keeps each row on one line, turning the C string into a QString.
        const auto row = [](const char *name, const char *exec, OptionalArguments arguments) {
            QTest::newRow(name) << QString::fromUtf8(exec) << arguments;
        };
        row("program and field code", "gedit %U", QStringList{"gedit", "%U"});
        row("quoted program with spaces", "\"/opt/My App/run\" --new %f",
            QStringList{"/opt/My App/run", "--new", "%f"});
        // Inside double quotes, a backslash before a quote, dollar, backslash or backtick gives
        // that character alone.
        row("escapes inside quotes", "p \"a\\\"b\" \"c\\$d\" \"e\\\\f\" \"g\\`h\"",
            QStringList{"p", "a\"b", "c$d", "e\\f", "g`h"});
        row("quotes joined to a word", "p --title=\"Two words\"", QStringList{"p", "--title=Two words"});
        // Runs of spaces and tabs, including a trailing one, produce no empty arguments.
        row("runs of blanks and tabs", "p \t  a   b ", QStringList{"p", "a", "b"});
        // An explicit pair of quotes still yields an empty argument, unlike blanks.
        row("empty quoted argument", "p \"\"", QStringList{"p", ""});
        // Outside quotes a backslash is kept as it is.
        row("backslash outside quotes stays", "p a\\b", QStringList{"p", "a\\b"});
        // An unclosed quote fails the whole line instead of giving partial arguments.
        row("quote left open", "p \"never closed", std::nullopt);
    }
    void splitting()
    {
        QFETCH(QString, exec);
        QFETCH(OptionalArguments, arguments);
        QCOMPARE(splitExec(exec), arguments);
    }

    void fieldCodes_data()
    {
        QTest::addColumn<QStringList>("exec");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expanded");
        const QString file = QStringLiteral("/home/u/a \"b\" $c.txt");
        QTest::newRow("codes go without a file")
            << QStringList{"gedit", "%U"} << QString() << QStringList{"gedit"};
        QTest::newRow("file in place of %U")
            << QStringList{"gedit", "%U"} << file << QStringList{"gedit", file};
        QTest::newRow("file in place of %f inside a word")
            << QStringList{"app", "--open=%f", "-x"} << file << QStringList{"app", "--open=" + file, "-x"};
        QTest::newRow("file between forwarding marks")
            << QStringList{"flatpak", "run", "org.App", "@@u", "%u", "@@"} << file
            << QStringList{"flatpak", "run", "org.App", "@@u", file, "@@"};
        QTest::newRow("appended without a file code")
            << QStringList{"prog", "-n"} << file << QStringList{"prog", "-n", file};
        QTest::newRow("file placed once")
            << QStringList{"prog", "%f", "%F"} << file << QStringList{"prog", file};
        QTest::newRow("other codes go")
            << QStringList{"prog", "%i", "%c", "%k", "--x%d"} << QString() << QStringList{"prog", "--x"};
        QTest::newRow("percent sign")
            << QStringList{"prog", "100%%"} << QString() << QStringList{"prog", "100%"};
        QTest::newRow("empty argument stays")
            << QStringList{"prog", ""} << QString() << QStringList{"prog", ""};
    }
    void fieldCodes()
    {
        QFETCH(QStringList, exec);
        QFETCH(QString, file);
        QFETCH(QStringList, expanded);
        QCOMPARE(expandFieldCodes(exec, file), expanded);
    }

    void parsing()
    {
        const QByteArray content = "# comment\n"
                                   "[Desktop Entry]\n"
                                   "Name=Editor\n"
                                   "Exec = \"/opt/a\\\\\\\\b\" --title=x\\sy %F\n"
                                   "Path=/srv/work\n"
                                   "[Desktop Action new-window]\n"
                                   "Exec=other --new\n"
                                   "Path=/elsewhere\n";
        const std::optional<DesktopEntry> entry = parseDesktopEntry(content);
        QVERIFY(entry);
        // The C++ literal puts four backslashes in the file. Desktop-file string unescaping halves
        // them to two, and quote unescaping leaves one. "\s" becomes a space outside quotes, which
        // splits "--title=x" from "y". The blanks around '=' are tolerated.
        QCOMPARE(entry->exec, (QStringList{"/opt/a\\b", "--title=x", "y", "%F"}));
        // The action group's Exec and Path do not override the main entry's values.
        QCOMPARE(entry->workingFolder, QStringLiteral("/srv/work"));

        // An entry without Exec is rejected even when DBusActivatable is set.
        QVERIFY(!parseDesktopEntry("[Desktop Entry]\nName=No program\nDBusActivatable=true\n"));
        // An Exec in an action group does not count for the main entry.
        QVERIFY(!parseDesktopEntry("[Desktop Action x]\nExec=other\n[Desktop Entry]\nName=y\n"));
        // An Exec line that fails to split rejects the whole entry.
        QVERIFY(!parseDesktopEntry("[Desktop Entry]\nExec=\"open quote\n"));
    }

    void lookup()
    {
        const QString home = folder(QStringLiteral("home"));
        const QString system = folder(QStringLiteral("system"));
        writeEntry(system, QStringLiteral("editor.desktop"), "[Desktop Entry]\nExec=system-editor %f\n");
        writeEntry(home, QStringLiteral("editor.desktop"), "[Desktop Entry]\nExec=my-editor %f\n");
        writeEntry(system, QStringLiteral("vendor/viewer.desktop"), "[Desktop Entry]\nExec=viewer\n");
        writeEntry(system, QStringLiteral("hidden.desktop"), "[Desktop Entry]\nExec=hidden\n");
        const QStringList folders{home, system};

        // Folders are searched in order, so home shadows system for the same id.
        QCOMPARE(findDesktopEntry(QStringLiteral("editor.desktop"), folders)->exec,
                 (QStringList{"my-editor", "%f"}));
        QCOMPARE(findDesktopEntry(QStringLiteral("editor.desktop"), {system})->exec,
                 (QStringList{"system-editor", "%f"}));
        // A subfolder of applications maps to an id with '-' in place of '/', so
        // vendor/viewer.desktop is found as vendor-viewer.desktop.
        QCOMPARE(findDesktopEntry(QStringLiteral("vendor-viewer.desktop"), folders)->exec,
                 QStringList{"viewer"});
        QVERIFY(!findDesktopEntry(QStringLiteral("absent.desktop"), folders));
        // Ids are file names: an answer naming a path leads nowhere.
        QVERIFY(!findDesktopEntry(QStringLiteral("../system/applications/hidden.desktop"), {home}));
        // An absolute path is refused even though the file exists.
        QVERIFY(!findDesktopEntry(system + QLatin1String("/applications/hidden.desktop"), folders));
        // The id must be the full file name, and without ".desktop" nothing matches.
        QVERIFY(!findDesktopEntry(QStringLiteral("hidden"), folders));
    }

    void dataFolders()
    {
        // Keeps the current values so they can be put back for the rest of the run.
        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", "/data/home");
        qputenv("XDG_DATA_DIRS", "/data/one:relative/two::/data/three");
        // Relative and empty entries in XDG_DATA_DIRS are dropped, and XDG_DATA_HOME comes first.
        QCOMPARE(xdgDataFolders(), (QStringList{"/data/home", "/data/one", "/data/three"}));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
        // With both variables unset, the defaults are ~/.local/share, then /usr/local/share and
        // /usr/share.
        QCOMPARE(xdgDataFolders(),
                 (QStringList{QDir::homePath() + "/.local/share", "/usr/local/share", "/usr/share"}));
        qputenv("XDG_DATA_HOME", savedHome);
        qputenv("XDG_DATA_DIRS", savedDirs);
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
