/*
 * Checks how the program chooses its folders, its desktop autostart entry and its per-user manual.
 * homeFolder, userDataFolder and userConfigFolder are driven through environment variables that
 * ScopedEnv sets and then puts back. prepareStore runs against a FakePlatform whose program folder
 * lies under a temporary folder, showing which folder becomes the store and whether it can be
 * written. copyMissingHelpPages is run against changed pages and links in both the target and the
 * source. AutostartEntry runs inside an AutostartRig, which points XDG_CONFIG_HOME and
 * XDG_CONFIG_DIRS at temporary folders, and the entries it writes are read back with
 * parseDesktopEntry and expandFieldCodes.
 */
#include "platform/fake/FakePlatform.h"
#include "settings/AutostartEntry.h"
#include "settings/HelpPages.h"
#include "settings/HomeFolder.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"
#include "viewer/DesktopEntry.h"

#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rovan;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv
{
public:
    // Records whether the variable was set at all, and its old value, before changing it, so that
    // on restore an unset variable and one set to empty are told apart.
    ScopedEnv(const char *name, const std::optional<QByteArray> &value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // Puts back the old value, or unsets the variable if it was unset before; nested objects for
    // the same name undo in reverse order of construction.
    ~ScopedEnv() { set(m_old); }

private:
    // An empty optional unsets the variable; a present value, even an empty one, goes through
    // qputenv.
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// Permission bits of a file or folder, the name itself looked at.
static mode_t modeOf(const QString &path)
{
    // lstat does not follow a final link, so a link reports its own bits; the mask 07777 drops the
    // file type, and a path that cannot be read gives 0, which none of the compared modes (0600,
    // 0700) equals.
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A temporary user configuration folder and system autostart folder, and
// programs to start from them.
struct AutostartRig {
    // Declared first, so it exists when the two ScopedEnv members below are built from its paths,
    // and it is removed only after they have put the environment back.
    QTemporaryDir dir;
    // Only the variables are set here; the config and system folders are made by write() or by the
    // code that writes an entry.
    ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))};
    ScopedEnv system{"XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("system"))};

    QString entry() const { return dir.filePath("config/autostart/io.github.rovan.Clipboard.desktop"); }
    QString systemEntry() const { return dir.filePath("system/autostart/io.github.rovan.Clipboard.desktop"); }
    // Where earlier versions put the entries.
    QString oldEntry() const { return dir.filePath("config/autostart/rovan-clipboard.desktop"); }
    QString oldSystemEntry() const { return dir.filePath("system/autostart/rovan-clipboard.desktop"); }
    // QDir::System is included so that a link whose target is missing is still listed.
    QStringList autostartFolder() const
    {
        return QDir(dir.filePath("config/autostart"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
    // An executable file under the temporary folder.
    QString program(const QString &relative = QStringLiteral("bin/rovan-clipboard")) const
    {
        // Writes a shell script that only the owner can read, write and run; calling it again with
        // the same path rewrites the same file, so a later rig.program() names the same path that
        // was given to AutostartEntry.
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        replaceFileContent(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    static void write(const QString &path, const QByteArray &content)
    {
        // Parent folders are made first, so any nested entry path can be written directly.
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(replaceFileContent(path, content));
    }
};

// The program an entry starts, read as the desktop reads it.
static QStringList startedBy(const QByteArray &entry)
{
    // An entry that does not parse gives an empty list, so a broken entry fails the comparison
    // instead of matching.
    const std::optional<DesktopEntry> parsed = parseDesktopEntry(entry);
    return parsed ? expandFieldCodes(parsed->exec, QString()) : QStringList();
}

static QString passwordDatabaseHome()
{
    // Read from the password database for the current user and cleaned with cleanPath, because
    // homeFolder's result is compared with it as a clean path; the result is empty when getpwuid
    // finds no entry.
    const passwd *entry = ::getpwuid(::getuid());
    return entry ? QDir::cleanPath(QFile::decodeName(entry->pw_dir)) : QString();
}

// m_dir is shared by all slots of a run; the regular file "file" inside it is written again by
// each slot that relies on it.
class TestHomeFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Every row but the last gives a HOME that must be refused (unset, empty, missing, relative,
    // or naming a file), so homeFolder falls back to the password database; only an existing
    // absolute folder is taken.
    void home_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("home");
        QTest::addColumn<bool>("fromDatabase");
        QTest::newRow("unset") << std::optional<QByteArray>() << true;
        QTest::newRow("empty") << std::optional<QByteArray>("") << true;
        QTest::newRow("missing folder") << std::optional<QByteArray>("/nonexistent") << true;
        QTest::newRow("relative") << std::optional<QByteArray>("home/user") << true;
        // The path names a regular file only because home() writes it before HOME is set.
        QTest::newRow("a file") << std::optional(QFile::encodeName(m_dir.filePath("file"))) << true;
        QTest::newRow("usable") << std::optional(QFile::encodeName(m_dir.path())) << false;
    }
    void home()
    {
        QFETCH(std::optional<QByteArray>, home);
        QFETCH(bool, fromDatabase);
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        // Rows that expect the database value are skipped when it names no folder, since the
        // fallback would then have nothing to compare against.
        if (fromDatabase && !QFileInfo(passwordDatabaseHome()).isDir())
            QSKIP("This user's password entry names no folder");
        ScopedEnv env("HOME", home);
        QCOMPARE(homeFolder(), fromDatabase ? passwordDatabaseHome() : m_dir.path());
    }

    // An absolute XDG_DATA_HOME is used as it is; a relative one is ignored, and the folder
    // becomes $HOME/.local/share, with no trailing slash.
    void dataFolderFollowsXdgWhenAbsolute()
    {
        ScopedEnv home("HOME", QFile::encodeName(m_dir.path()));
        {
            ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("xdg")));
            QCOMPARE(userDataFolder(), m_dir.filePath("xdg"));
        }
        ScopedEnv relative("XDG_DATA_HOME", QByteArray("relative/share"));
        QCOMPARE(userDataFolder(), m_dir.path() + "/.local/share");
    }

    void readOnlyProgramFolderUsesTheUserDataFolder()
    {
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("share")));
        FakePlatform fake;
        // A folder below a file can be written by nobody, not even root.
        fake.system->folder = m_dir.filePath("file/bin/");
        // A folder path that runs through a regular file can never be created, which is what makes
        // the program folder unwritable.
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        // With the program folder unwritable, the store moves to the data folder plus
        // rovan-clipboard/, where a settings file of kSettingsSize bytes is created.
        QCOMPARE(context.folders.programFolder, m_dir.filePath("share/rovan-clipboard/"));
        QVERIFY(context.values.storeWritable);
        QCOMPARE(fileSize(m_dir.filePath("share/rovan-clipboard/ClipZet.ini")), kSettingsSize);
    }

    void noWritableFolderIsReportedAndStartUpGoesOn()
    {
        // Both the program folder and the data folder lie below the regular file, so neither can
        // be made.
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("file/share")));
        FakePlatform fake;
        fake.system->folder = m_dir.filePath("file/bin/");
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        // Start-up goes on even so: loadBulkKeys runs on an unwritable store and leaves the
        // activation key at kActivationKeyNone.
        loadBulkKeys(context);
        QVERIFY(!context.values.storeWritable);
        QCOMPARE(context.settings.record().activationKey, kActivationKeyNone);
    }

    // An installed copy keeps its data in the user's data folder even where
    // its bin folder can be written (as root, or installed into the home
    // folder); a portable folder keeps it beside the executable.
    void installedCopyUsesTheUserDataFolder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable folder") << false;
        QTest::newRow("installed copy") << true;
    }
    // The only difference between the rows is the desktop file under prefix/share/applications:
    // without it, the writable bin folder gets ClipZet.ini; with it, the data folder gets the file
    // and bin stays without it.
    void installedCopyUsesTheUserDataFolder()
    {
        QFETCH(bool, installed);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("prefix/bin")));
        if (installed)
            AutostartRig::write(dir.filePath("prefix/share/applications/io.github.rovan.Clipboard.desktop"),
                                "[Desktop Entry]\n");
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        FakePlatform fake;
        fake.system->folder = dir.filePath("prefix/bin/");
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        // Both paths end in a slash because programFolder is compared whole.
        const QString expected =
            installed ? dir.filePath("data/rovan-clipboard/") : dir.filePath("prefix/bin/");
        QCOMPARE(context.folders.programFolder, expected);
        QVERIFY(context.values.storeWritable);
        QCOMPARE(fileSize(expected + "ClipZet.ini"), kSettingsSize);
        QCOMPARE(QFileInfo::exists(dir.filePath("prefix/bin/ClipZet.ini")), !installed);
    }

    // The manual as it ships: pages, the stylesheet and a folder of pictures.
    static void writeShippedManual(const QString &help)
    {
        // Three top-level files plus a picture in images/, so the copy has a subfolder to walk
        // into.
        AutostartRig::write(help + "/1.htm", "<p>start</p>");
        AutostartRig::write(help + "/paste.htm", "<p>paste</p>");
        AutostartRig::write(help + "/manual.css", "body {}");
        // The length is passed explicitly so the array holds exactly the 12 given bytes.
        AutostartRig::write(help + "/images/main.png", QByteArray("\x89PNG picture", 12));
    }
    static QByteArray contentOf(const QString &path) { return readWholeFile(path); }

    // What the per-user copy holds after a start, for each state it was in:
    // missing pages come, present ones stay as the user left them, and links
    // are neither written through nor copied.
    void helpPagesCopiedWhenMissing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("no manual yet") << "";
        QTest::newRow("a page the user changed") << "changed";
        QTest::newRow("a link where a page goes") << "page link";
        QTest::newRow("the pictures folder is a link") << "folder link";
        QTest::newRow("the manual folder is a link") << "help link";
    }
    // The decoy folder holds a page that must never be written through: after the copy it still
    // holds only 1.htm, with its own text, whichever row ran.
    void helpPagesCopiedWhenMissing()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString shipped = dir.filePath("prefix/share/rovan-clipboard/Help");
        writeShippedManual(shipped);
        const QString help = dir.filePath("user/Help");
        const QString decoy = dir.filePath("decoy");
        AutostartRig::write(decoy + "/1.htm", "decoy page");
        QVERIFY(QDir().mkpath(dir.filePath("user")));
        if (before == "changed")
            AutostartRig::write(help + "/1.htm", "my notes");
        if (before == "page link") {
            QVERIFY(QDir().mkpath(help));
            QVERIFY(QFile::link(decoy + "/1.htm", help + "/1.htm"));
        }
        if (before == "folder link") {
            QVERIFY(QDir().mkpath(help));
            QVERIFY(QFile::link(decoy, help + "/images"));
        }
        // With Help itself a link, nothing is copied into it, and the check below returns early
        // once the link is seen to remain.
        if (before == "help link")
            QVERIFY(QFile::link(decoy, help));

        copyMissingHelpPages(shipped, help);

        QCOMPARE(contentOf(decoy + "/1.htm"), QByteArray("decoy page"));
        QCOMPARE(QDir(decoy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"1.htm"});
        if (before == "help link") {
            QVERIFY(QFileInfo(help).isSymLink());
            return;
        }
        // Pages the user did not have arrive with the shipped text in every row that gets this
        // far.
        QCOMPARE(contentOf(help + "/paste.htm"), QByteArray("<p>paste</p>"));
        QCOMPARE(contentOf(help + "/manual.css"), QByteArray("body {}"));
        // A link where 1.htm would go stays a link; a page the user changed keeps the user's text;
        // otherwise the shipped page is copied.
        if (before == "page link")
            QVERIFY(QFileInfo(help + "/1.htm").isSymLink());
        else
            QCOMPARE(contentOf(help + "/1.htm"),
                     before == "changed" ? QByteArray("my notes") : "<p>start</p>");
        // A linked images folder is left as a link rather than filled with the picture.
        if (before == "folder link")
            QVERIFY(QFileInfo(help + "/images").isSymLink());
        else
            QCOMPARE(contentOf(help + "/images/main.png"), QByteArray("\x89PNG picture", 12));
        // The mode is checked on paste.htm because it is missing beforehand in every row that
        // reaches here, so it is always a fresh copy.
        QCOMPARE(modeOf(help + "/paste.htm"), mode_t(0600));
        // Nothing staged is left behind.
        QVERIFY(!QFileInfo::exists(help + "/paste.htm.new"));
    }

    // A link among the shipped files is not followed into what it names.
    void helpPagesLeaveLinksInTheSourceBehind()
    {
        // The shipped folder holds a file link and a folder link; the regular pages are still
        // copied, while neither link's name appears in the user copy.
        QTemporaryDir dir;
        const QString shipped = dir.filePath("Help");
        writeShippedManual(shipped);
        AutostartRig::write(dir.filePath("secret/notes.txt"), "private");
        QVERIFY(QFile::link(dir.filePath("secret/notes.txt"), shipped + "/notes.htm"));
        QVERIFY(QFile::link(dir.filePath("secret"), shipped + "/more"));
        copyMissingHelpPages(shipped, dir.filePath("user/Help"));
        QVERIFY(QFileInfo::exists(dir.filePath("user/Help/1.htm")));
        QVERIFY(!QFileInfo::exists(dir.filePath("user/Help/notes.htm")));
        QVERIFY(!QFileInfo::exists(dir.filePath("user/Help/more")));
    }

    // Start-up: an installed copy's per-user folder gets the manual from the
    // share folder; a portable folder already holds it and is left as it is.
    void startupCopiesTheManualForAnInstalledCopy_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable folder") << false;
        QTest::newRow("installed copy") << true;
    }
    void startupCopiesTheManualForAnInstalledCopy()
    {
        // Installed: the manual comes from share into the data folder, and prefix/bin/Help does
        // not exist, so it lists 0 files. Portable: the three top-level files stay in
        // prefix/bin/Help, and nothing is made under the data folder.
        QFETCH(bool, installed);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("prefix/bin")));
        if (installed) {
            AutostartRig::write(dir.filePath("prefix/share/applications/io.github.rovan.Clipboard.desktop"),
                                "[Desktop Entry]\n");
            writeShippedManual(dir.filePath("prefix/share/rovan-clipboard/Help"));
        } else {
            writeShippedManual(dir.filePath("prefix/bin/Help"));
        }
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        FakePlatform fake;
        fake.system->folder = dir.filePath("prefix/bin/");
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        QCOMPARE(QFileInfo::exists(dir.filePath("data/rovan-clipboard/Help/images/main.png")), installed);
        // programFolder ends with a slash, so "Help/1.htm" is appended to it directly.
        QCOMPARE(contentOf(context.folders.programFolder + "Help/1.htm"), QByteArray("<p>start</p>"));
        QCOMPARE(QDir(dir.filePath("prefix/bin/Help")).entryList(QDir::Files).size(), installed ? 0 : 3);
    }

    // Start with the desktop: the Exec value names exactly the executable,
    // whatever its path holds, as the desktop reads it back.
    void autostartExecValue_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/rovan-clipboard");
        QTest::newRow("spaces") << QStringLiteral("/home/user/My Programs/rovan clipboard");
        QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/Программы/剪贴板/rovan-clipboard");
        // Each character here means something to the Exec quoting or to field codes: the double
        // quote, dollar, backquote, backslash, '%' and a %f code.
        QTest::newRow("quotes, escapes and field codes")
            << QStringLiteral("/opt/a\"b/c$d/e`f/g\\h/100%/%f/i'j;k&l(m)");
    }
    // The value must be one quoted argument, and reading it back as an Exec line must give exactly
    // the executable as one element, with nothing split or expanded.
    void autostartExecValue()
    {
        QFETCH(QString, executable);
        const std::optional<QString> exec = AutostartEntry::execValue(executable);
        QVERIFY(exec);
        QVERIFY(exec->startsWith('"') && exec->endsWith('"'));
        QCOMPARE(startedBy("[Desktop Entry]\nExec=" + exec->toUtf8() + "\n"), QStringList{executable});
    }

    // Inside the quotes '"', '`', '$' and '\' take a backslash, and every
    // backslash of the value is then escaped once more: a literal backslash
    // is four of them. A lone '%' would start a field code.
    void autostartExecValueEscapesTwice()
    {
        // Trace: the path's single backslash becomes two when quoted, then four once escaped
        // again; '$' becomes \$ and then \\$; '%' becomes %%; the whole value is wrapped in plain
        // quotes.
        QCOMPARE(AutostartEntry::execValue(QStringLiteral("/a\"b/c$d/e`f/g\\h/100%")),
                 QStringLiteral("\"/a\\\\\"b/c\\\\$d/e\\\\`f/g\\\\\\\\h/100%%\""));
    }

    void autostartExecValueRefusesWhatNoEntryHolds_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::newRow("relative") << QStringLiteral("bin/rovan-clipboard");
        QTest::newRow("empty") << QString();
        QTest::newRow("line break") << QStringLiteral("/opt/a\nExec=/bin/evil");
        QTest::newRow("tab") << QStringLiteral("/opt/a\tb");
        QTest::newRow("delete") << QStringLiteral("/opt/a\x7f");
    }
    // A relative or empty path gives no value, as do control characters; a line break would end
    // the Exec line and have the rest read as a new line of the entry.
    void autostartExecValueRefusesWhatNoEntryHolds()
    {
        QFETCH(QString, executable);
        QVERIFY(!AutostartEntry::execValue(executable));
    }

    void autostartEnableAndDisable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("plain") << QStringLiteral("bin/rovan-clipboard");
        QTest::newRow("spaces and non-ASCII")
            << QStringLiteral("Mein Ordner/Prögramme ünd 剪贴板/rovan clipboard");
    }
    // Each row's program is made under its own relative path, so the entry is checked against
    // paths with spaces and non-ASCII names.
    void autostartEnableAndDisable()
    {
        QFETCH(QString, relative);
        AutostartRig rig;
        const QString program = rig.program(relative);
        AutostartEntry autostart(program);
        QCOMPARE(autostart.path(), rig.entry());
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);

        // The entry is read back as a desktop reads it and must start exactly this program; the
        // folder is made with mode 0700 and the entry with 0600, and nothing else is left beside
        // it.
        QVERIFY2(autostart.setEnabled(true), qPrintable(autostart.errorString()));
        QCOMPARE(autostart.state(), AutostartEntry::State::On);
        QVERIFY(autostart.isEnabled());
        QCOMPARE(startedBy(readWholeFile(rig.entry())), QStringList{program});
        QCOMPARE(modeOf(rig.entry()), mode_t(0600));
        QCOMPARE(modeOf(rig.dir.filePath("config/autostart")), mode_t(0700));
        QCOMPARE(rig.autostartFolder(), QStringList{"io.github.rovan.Clipboard.desktop"});

        // With no system entry in play, switching off removes the file rather than writing
        // Hidden=true.
        QVERIFY2(autostart.setEnabled(false), qPrintable(autostart.errorString()));
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
        QVERIFY(!QFileInfo::exists(rig.entry()));
        QVERIFY(autostart.setEnabled(false)); // nothing left to take away
        QVERIFY(rig.autostartFolder().isEmpty());
    }

    // An entry written for another copy (or switched off) is replaced whole.
    void autostartReplacesAnOlderEntry()
    {
        // The existing entry is hidden, so the state starts Off; enabling rewrites the same file
        // to start this program, and it stays the only file.
        AutostartRig rig;
        AutostartRig::write(rig.entry(),
                            "[Desktop Entry]\nType=Application\nExec=/old/place/rovan-clipboard\n"
                            "Hidden=true\n");
        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
        QVERIFY(autostart.setEnabled(true));
        QCOMPARE(autostart.state(), AutostartEntry::State::On);
        QCOMPARE(startedBy(readWholeFile(rig.entry())), QStringList{rig.program()});
        QCOMPARE(rig.autostartFolder(), QStringList{"io.github.rovan.Clipboard.desktop"});
    }

    void autostartStateOfAnEntry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        // Exec is just a bare name here; only Hidden and X-GNOME-Autostart-enabled in the [Desktop
        // Entry] group decide On or Off, blanks around '=' and the value are ignored, and keys in
        // another group do not count.
        const QByteArray head = "[Desktop Entry]\nType=Application\nExec=rovan-clipboard\n";
        QTest::newRow("plain entry") << head << true;
        QTest::newRow("hidden") << head + "Hidden=true\n" << false;
        QTest::newRow("hidden with blanks") << head + "Hidden = true \n" << false;
        QTest::newRow("not hidden") << head + "Hidden=false\n" << true;
        QTest::newRow("switched off in GNOME") << head + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("hidden in another group") << head + "[Desktop Action x]\nHidden=true\n" << true;
    }
    void autostartStateOfAnEntry()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        AutostartRig rig;
        AutostartRig::write(rig.entry(), content);
        QCOMPARE(AutostartEntry(rig.program()).isEnabled(), on);
    }

    // A link (or anything but a regular file) under the entry's name is never
    // written through, replaced or removed, and the refusal says why.
    void autostartLeavesALinkAlone_data()
    {
        QTest::addColumn<bool>("decoyExists");
        QTest::newRow("link to a decoy") << true;
        QTest::newRow("link to nothing") << false;
    }
    // A link under the entry's name makes the state Unmanaged whether or not its target exists.
    void autostartLeavesALinkAlone()
    {
        QFETCH(bool, decoyExists);
        AutostartRig rig;
        const QString decoy = rig.dir.filePath("decoy/entry.desktop");
        QVERIFY(QDir().mkpath(rig.dir.filePath("decoy")));
        QVERIFY(QDir().mkpath(rig.dir.filePath("config/autostart")));
        const QByteArray decoyContent = "[Desktop Entry]\nType=Application\nExec=/decoy\nHidden=true\n";
        if (decoyExists)
            AutostartRig::write(decoy, decoyContent);
        QVERIFY(QFile::link(decoy, rig.entry()));

        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::Unmanaged);
        QVERIFY(!autostart.isEnabled());
        // Both directions are tried in turn, and after each one the link, its target and the
        // folder are checked again.
        for (const bool enabled : {true, false}) {
            QVERIFY(!autostart.setEnabled(enabled));
            QVERIFY2(autostart.errorString().contains(rig.entry()), qPrintable(autostart.errorString()));
            QCOMPARE(QFileInfo(rig.entry()).symLinkTarget(), decoy);
            QCOMPARE(QFileInfo::exists(decoy), decoyExists);
            if (decoyExists)
                QCOMPARE(readWholeFile(decoy), decoyContent);
            QCOMPARE(rig.autostartFolder(), QStringList{"io.github.rovan.Clipboard.desktop"});
        }
    }

    // A folder under the entry's name is also Unmanaged, and it is neither removed nor written
    // into.
    void autostartLeavesAFolderAlone()
    {
        AutostartRig rig;
        QVERIFY(QDir().mkpath(rig.entry()));
        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::Unmanaged);
        QVERIFY(!autostart.setEnabled(true));
        QVERIFY(!autostart.setEnabled(false));
        QVERIFY(QFileInfo(rig.entry()).isDir());
    }

    // An entry in the system's autostart folder starts the program for every
    // user: switching it off takes a user's entry that hides it.
    void autostartOverridesTheSystemEntry()
    {
        AutostartRig rig;
        AutostartRig::write(rig.systemEntry(),
                            "[Desktop Entry]\nType=Application\nExec=/usr/bin/rovan-clipboard\n");
        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::On);

        // The system entry would still start the program, so switching off writes a user entry
        // with Hidden=true instead of removing one.
        QVERIFY(autostart.setEnabled(false));
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
        QVERIFY(readWholeFile(rig.entry()).contains("\nHidden=true\n"));

        // Enabling replaces that hiding entry with one that starts this program.
        QVERIFY(autostart.setEnabled(true));
        QCOMPARE(autostart.state(), AutostartEntry::State::On);
        QCOMPARE(startedBy(readWholeFile(rig.entry())), QStringList{rig.program()});

        // A system entry that is itself hidden starts nothing: off means no user entry.
        AutostartRig::write(rig.systemEntry(), "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n");
        QVERIFY(autostart.setEnabled(false));
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
        QVERIFY(!QFileInfo::exists(rig.entry()));
    }

    // An entry an earlier version wrote under the old name still tells
    // whether the program starts; the first change puts the entry under the
    // new name and takes the old one away, so the program starts once.
    void autostartTakesOverTheOldEntry_data()
    {
        QTest::addColumn<QByteArray>("oldEntry");
        QTest::addColumn<bool>("on");
        const QByteArray head = "[Desktop Entry]\nType=Application\nExec=/usr/bin/rovan-clipboard\n";
        QTest::newRow("on") << head << true;
        QTest::newRow("switched off") << head + "Hidden=true\n" << false;
    }
    // Each row runs twice, with a fresh rig each time, once enabling and once disabling; either
    // way the old-named file is gone afterwards, and the folder holds the new-named entry only
    // when enabled.
    void autostartTakesOverTheOldEntry()
    {
        QFETCH(QByteArray, oldEntry);
        QFETCH(bool, on);
        for (const bool enabled : {true, false}) {
            AutostartRig rig;
            AutostartRig::write(rig.oldEntry(), oldEntry);
            AutostartEntry autostart(rig.program());
            QCOMPARE(autostart.isEnabled(), on);
            QVERIFY2(autostart.setEnabled(enabled), qPrintable(autostart.errorString()));
            QCOMPARE(autostart.isEnabled(), enabled);
            QVERIFY(!QFileInfo::exists(rig.oldEntry()));
            QCOMPARE(rig.autostartFolder(),
                     enabled ? QStringList{"io.github.rovan.Clipboard.desktop"} : QStringList{});
        }
    }

    // An entry of the old name in the system's folder: switching off hides
    // it; switching on starts the program from the new entry alone.
    void autostartHidesTheOldSystemEntry()
    {
        // Switching off covers the old system entry with a user entry of the old name marked
        // Hidden=true; switching on writes the new entry and keeps that hiding one, so only the
        // new entry starts the program.
        AutostartRig rig;
        AutostartRig::write(rig.oldSystemEntry(),
                            "[Desktop Entry]\nType=Application\nExec=/usr/bin/rovan-clipboard\n");
        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::On);
        QVERIFY(autostart.setEnabled(false));
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
        QVERIFY(readWholeFile(rig.oldEntry()).contains("\nHidden=true\n"));
        QVERIFY(autostart.setEnabled(true));
        QCOMPARE(autostart.state(), AutostartEntry::State::On);
        QCOMPARE(startedBy(readWholeFile(rig.entry())), QStringList{rig.program()});
        QVERIFY(readWholeFile(rig.oldEntry()).contains("\nHidden=true\n"));
    }

    // A link under the old name is left alone as under the new one.
    void autostartLeavesAnOldNamedLinkAlone()
    {
        AutostartRig rig;
        QVERIFY(QDir().mkpath(rig.dir.filePath("config/autostart")));
        // The link points at a file that is never made; QDir::System in autostartFolder is what
        // still lets it be listed.
        QVERIFY(QFile::link(rig.dir.filePath("decoy.desktop"), rig.oldEntry()));
        AutostartEntry autostart(rig.program());
        QCOMPARE(autostart.state(), AutostartEntry::State::Unmanaged);
        // unmanagedEntry names the old-named link, and the refused enable names it too, writing no
        // new-named entry beside it.
        QCOMPARE(autostart.unmanagedEntry(), rig.oldEntry());
        QVERIFY(!autostart.setEnabled(true));
        QVERIFY2(autostart.errorString().contains(rig.oldEntry()), qPrintable(autostart.errorString()));
        QCOMPARE(rig.autostartFolder(), QStringList{"rovan-clipboard.desktop"});
    }

    void autostartRefusesAProgramThatIsNotThere()
    {
        // A program that does not exist cannot be enabled: the error is set, no entry file
        // appears, and the state stays Off.
        AutostartRig rig;
        AutostartEntry autostart(rig.dir.filePath("gone/rovan-clipboard"));
        QVERIFY(!autostart.setEnabled(true));
        QVERIFY(!autostart.errorString().isEmpty());
        QVERIFY(!QFileInfo::exists(rig.entry()));
        QCOMPARE(autostart.state(), AutostartEntry::State::Off);
    }

    // As with the data folder, a relative XDG_CONFIG_HOME is ignored in favour of $HOME/.config,
    // and the autostart entry path follows it; an absolute one is taken as it is.
    void autostartFolderFollowsXdgWhenAbsolute()
    {
        QTemporaryDir dir;
        ScopedEnv home("HOME", QFile::encodeName(dir.path()));
        ScopedEnv relative("XDG_CONFIG_HOME", QByteArray("relative/config"));
        QCOMPARE(userConfigFolder(), dir.path() + "/.config");
        QCOMPARE(AutostartEntry("/usr/bin/rovan-clipboard").path(),
                 dir.path() + "/.config/autostart/io.github.rovan.Clipboard.desktop");
        // Set while the relative ScopedEnv is still alive; destruction runs in reverse order, so
        // the relative value is restored first and then the original.
        ScopedEnv absolute("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("xdg")));
        QCOMPARE(userConfigFolder(), dir.filePath("xdg"));
    }
};

QTEST_GUILESS_MAIN(TestHomeFolder)
#include "tst_homefolder.moc"
