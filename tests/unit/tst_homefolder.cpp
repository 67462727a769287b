#include "platform/fake/FakePlatform.h"
#include "settings/HomeFolder.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace rovan;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::optional<QByteArray> &value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnv() { set(m_old); }

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

static QString passwordDatabaseHome()
{
    const passwd *entry = ::getpwuid(::getuid());
    return entry ? QDir::cleanPath(QFile::decodeName(entry->pw_dir)) : QString();
}

class TestHomeFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void home_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("home");
        QTest::addColumn<bool>("fromDatabase");
        QTest::newRow("unset") << std::optional<QByteArray>() << true;
        QTest::newRow("empty") << std::optional<QByteArray>("") << true;
        QTest::newRow("missing folder") << std::optional<QByteArray>("/nonexistent") << true;
        QTest::newRow("relative") << std::optional<QByteArray>("home/user") << true;
        QTest::newRow("a file") << std::optional(QFile::encodeName(m_dir.filePath("file"))) << true;
        QTest::newRow("usable") << std::optional(QFile::encodeName(m_dir.path())) << false;
    }
    void home()
    {
        QFETCH(std::optional<QByteArray>, home);
        QFETCH(bool, fromDatabase);
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        if (fromDatabase && !QFileInfo(passwordDatabaseHome()).isDir())
            QSKIP("This user's password entry names no folder");
        ScopedEnv env("HOME", home);
        QCOMPARE(homeFolder(), fromDatabase ? passwordDatabaseHome() : m_dir.path());
    }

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
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        QCOMPARE(context.folders.programFolder, m_dir.filePath("share/rovan-clipboard/"));
        QVERIFY(context.values.storeWritable);
        QCOMPARE(fileSize(m_dir.filePath("share/rovan-clipboard/ClipZet.ini")), kSettingsSize);
    }

    void noWritableFolderIsReportedAndStartUpGoesOn()
    {
        QVERIFY(replaceFileContent(m_dir.filePath("file"), "x"));
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("file/share")));
        FakePlatform fake;
        fake.system->folder = m_dir.filePath("file/bin/");
        AppContext context;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        loadBulkKeys(context);
        QVERIFY(!context.values.storeWritable);
        QCOMPARE(context.settings.record().activationKey, kActivationKeyNone);
    }
};

QTEST_GUILESS_MAIN(TestHomeFolder)
#include "tst_homefolder.moc"
