#include "StartedStore.h"

#include "settings/KeyValueText.h"
#include "settings/MoreSettings.h"
#include "store/StoreFile.h"

#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {

// What each setting reads as, in one line, to compare whole states.
QString stateOf(const MoreSettings &settings)
{
    return QStringLiteral("keep=%1 excluded=%2 terminal=%3 terminals=%4 forget=%5")
        .arg(settings.keepSelectedText())
        .arg(settings.excludedApplications().join('|'))
        .arg(settings.pasteTerminalsWithShiftInsert())
        .arg(settings.terminalApplications().join('|'))
        .arg(settings.forgetAfterDays());
}

QString defaultState()
{
    MoreSettings settings;
    return stateOf(settings);
}

// A list value of count short names, one line of the file.
QByteArray manyNames(int count)
{
    QByteArray line;
    for (int i = 0; i < count; ++i)
        line += (i ? "," : "") + QByteArray::number(i, 36);
    return line;
}

} // namespace

class TestMoreSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_folders = 0;

    // A fresh folder of its own for each case.
    QString freshPath()
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder + "/" + kMoreSettingsFileName;
    }

private slots:
    // The defaults the other parts rely on, and no file until a value changes.
    void defaultsWithoutAFile()
    {
        MoreSettings settings;
        settings.setPath(freshPath());
        settings.load();
        QVERIFY(settings.problem().isEmpty());
        QVERIFY(!settings.keepSelectedText());
        QVERIFY(settings.pasteTerminalsWithShiftInsert());
        QCOMPARE(settings.forgetAfterDays(), 0);
        QVERIFY(settings.excludedApplications().contains("keepassxc"));
        QVERIFY(settings.excludedApplications().contains("org.gnome.seahorse.Application"));
        QVERIFY(settings.excludedApplications().contains("kwalletmanager5"));
        QCOMPARE(settings.terminalApplications().size(), 13);
        QCOMPARE(settings.terminalApplications().first(), QStringLiteral("xterm"));

        settings.setKeepSelectedText(false);
        settings.setTerminalApplications(MoreSettings::defaultTerminalApplications());
        QVERIFY(!QFileInfo::exists(settings.path()));
        settings.setKeepSelectedText(true);
        QVERIFY(QFileInfo::exists(settings.path()));
        constexpr auto kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(!(QFileInfo(settings.path()).permissions() & kOthers));
    }

    // Every value comes back from the file as it was set, the file is plain
    // INI text that Qt's own settings reader understands, and each change is
    // told once.
    void valuesComeBack()
    {
        const QString path = freshPath();
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QSignalSpy changed(&settings, &MoreSettings::changed);
        settings.setKeepSelectedText(true);
        settings.setExcludedApplications({" keepassxc ", "", "Secrets", "KEEPASSXC", "my app"});
        settings.setPasteTerminalsWithShiftInsert(false);
        settings.setTerminalApplications({"xterm", "st-256color"});
        settings.setForgetAfterDays(14);
        settings.setForgetAfterDays(14);
        QCOMPARE(changed.size(), 5);
        QCOMPARE(settings.excludedApplications(), (QStringList{"keepassxc", "Secrets", "my app"}));

        MoreSettings again;
        again.setPath(path);
        again.load();
        QVERIFY(again.problem().isEmpty());
        QCOMPARE(stateOf(again), stateOf(settings));

        QSettings qt(path, QSettings::IniFormat);
        QCOMPARE(qt.value("Capture/KeepSelectedText").toBool(), true);
        QCOMPARE(qt.value("Paste/Terminals").toStringList(), (QStringList{"xterm", "st-256color"}));
        QCOMPARE(qt.value("Capture/ExcludedApplications").toStringList(), settings.excludedApplications());
        QCOMPARE(qt.value("Clipboard/ForgetAfterDays").toInt(), 14);
    }

    // A file written by a person or a later version: its other keys, groups
    // and comments stay as they were; only the changed line is new.
    void unknownKeysAndCommentsAreKept()
    {
        const QString path = freshPath();
        const QByteArray original = "; written by hand\r\n"
                                    "[Capture]\r\n"
                                    "KeepSelectedText = false\r\n"
                                    "Future=some value, with commas\r\n"
                                    "\r\n"
                                    "[Later]\r\n"
                                    "# a comment\r\n"
                                    "Other=1\r\n";
        QVERIFY(replaceFileContent(path, original));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QVERIFY(settings.problem().isEmpty());
        settings.setKeepSelectedText(true);
        settings.setForgetAfterDays(3);
        QCOMPARE(readWholeFile(path), QByteArray("; written by hand\n"
                                                 "[Capture]\n"
                                                 "KeepSelectedText=true\n"
                                                 "Future=some value, with commas\n"
                                                 "\n"
                                                 "[Later]\n"
                                                 "# a comment\n"
                                                 "Other=1\n"
                                                 "\n"
                                                 "[Clipboard]\n"
                                                 "ForgetAfterDays=3\n"));
        settings.setExcludedApplications({"a"});
        QVERIFY(readWholeFile(path).contains("Future=some value, with commas\nExcludedApplications=a\n"));
    }

    // Nothing is written unless a value changes: a file changed meanwhile by
    // hand stays as the person left it.
    void writtenOnlyWhenAValueChanges()
    {
        const QString path = freshPath();
        QVERIFY(replaceFileContent(path, "[Paste]\nTerminalShiftInsert=false\n"));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QVERIFY(replaceFileContent(path, "[Paste]\nTerminalShiftInsert=false\n; edited meanwhile\n"));
        settings.setPasteTerminalsWithShiftInsert(false);
        settings.setTerminalApplications(settings.terminalApplications());
        settings.setForgetAfterDays(0);
        QCOMPARE(readWholeFile(path), QByteArray("[Paste]\nTerminalShiftInsert=false\n; edited meanwhile\n"));
    }

    // A file that cannot be used: the defaults in memory, one problem to
    // tell, and the file left exactly as it was, also when a value changes.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919) % 256);
        QTest::newRow("garbage") << garbage;
        QTest::newRow("zero byte") << QByteArray("[Capture]\nKeepSelectedText=true\0\n", 34);
        QTest::newRow("not UTF-8") << QByteArray("[Capture]\nKeepSelectedText=true\nName=\xff\xfe\n");
        QTest::newRow("a line of no kind") << QByteArray("[Capture]\nKeepSelectedText=true\njust words\n");
        // Good lines beyond the 64 KB that are read: never looked at.
        QTest::newRow("huge") << QByteArray("; " + QByteArray(70 * 1024, 'x') +
                                            "\n[Capture]\nKeepSelectedText=true\n");
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        const QString path = freshPath();
        QVERIFY(replaceFileContent(path, content));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QCOMPARE(stateOf(settings), defaultState());
        QVERIFY(settings.problem().contains(path));
        settings.setKeepSelectedText(true);
        settings.setForgetAfterDays(9);
        QVERIFY(settings.keepSelectedText());
        QCOMPARE(readWholeFile(path), content);
    }

    // A value of the wrong kind gives that setting's default and is told;
    // the others are read, and the line stays until the option changes.
    void wrongValuesGiveTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::newRow("not a switch")
            << QByteArray("[Capture]\nKeepSelectedText=maybe") << "Capture/KeepSelectedText";
        QTest::newRow("a number as switch")
            << QByteArray("[Paste]\nTerminalShiftInsert=2") << "Paste/TerminalShiftInsert";
        QTest::newRow("days not a number")
            << QByteArray("[Clipboard]\nForgetAfterDays=ten") << "Clipboard/ForgetAfterDays";
        QTest::newRow("days below zero")
            << QByteArray("[Clipboard]\nForgetAfterDays=-3") << "Clipboard/ForgetAfterDays";
        QTest::newRow("days too many")
            << QByteArray("[Clipboard]\nForgetAfterDays=99999999999") << "Clipboard/ForgetAfterDays";
        QTest::newRow("a name with a control character")
            << QByteArray("[Paste]\nTerminals=xterm,fo\x01ot") << "Paste/Terminals";
        QTest::newRow("a name too long")
            << QByteArray("[Paste]\nTerminals=xterm," + QByteArray(kMaxApplicationNameLength + 1, 'k'))
            << "Paste/Terminals";
        QTest::newRow("10,000 names") << QByteArray("[Capture]\nExcludedApplications=" + manyNames(10000))
                                      << "Capture/ExcludedApplications";
    }
    void wrongValuesGiveTheirDefaults()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        const QString path = freshPath();
        // The line tested comes last: a later line of a key overrides an earlier one.
        const QByteArray content =
            "[Capture]\nKeepSelectedText=true\n[Clipboard]\nForgetAfterDays=5\n" + line + "\n";
        QVERIFY(replaceFileContent(path, content));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QVERIFY2(settings.problem().contains(key), qPrintable(settings.problem()));

        MoreSettings expected;
        if (key != "Capture/KeepSelectedText")
            expected.setKeepSelectedText(true);
        if (key != "Clipboard/ForgetAfterDays")
            expected.setForgetAfterDays(5);
        QCOMPARE(stateOf(settings), stateOf(expected));

        // Another option changes: the refused line stays for the person to mend.
        settings.setTerminalApplications({"foot"});
        if (key != "Paste/Terminals")
            QVERIFY(readWholeFile(path).contains(line.mid(line.indexOf('\n') + 1)));
    }

    // A file of 10,000 lines of other keys is read at once and kept.
    void tenThousandLines()
    {
        const QString path = freshPath();
        QByteArray content = "[Other]\n";
        for (int i = 0; i < 10000; ++i)
            content += "k=" + QByteArray::number(i % 10) + "\n";
        QVERIFY(content.size() < kMoreSettingsReadLimit);
        QVERIFY(replaceFileContent(path, content));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QVERIFY(settings.problem().isEmpty());
        settings.setKeepSelectedText(true);
        QCOMPARE(readWholeFile(path), content + "\n[Capture]\nKeepSelectedText=true\n");
    }

    // A linked file is read but never written: the file it points to (a
    // decoy here) stays as it is, and the link stays a link.
    void aLinkIsNeverWrittenThrough()
    {
        const QString path = freshPath();
        const QString decoy = m_dir.filePath("decoy.ini");
        const QByteArray content = "[Capture]\nKeepSelectedText=true\n";
        QVERIFY(replaceFileContent(decoy, content));
        QVERIFY(QFile::link(decoy, path));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QVERIFY(settings.keepSelectedText());
        QVERIFY(settings.problem().contains("symbolic link"));
        settings.setKeepSelectedText(false);
        settings.setForgetAfterDays(2);
        QCOMPARE(readWholeFile(decoy), content);
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // Something that is no regular file under the name: the defaults, told.
    void aFolderUnderTheName()
    {
        const QString path = freshPath();
        QVERIFY(QDir().mkpath(path));
        MoreSettings settings;
        settings.setPath(path);
        settings.load();
        QCOMPARE(stateOf(settings), defaultState());
        QVERIFY(!settings.problem().isEmpty());
        settings.setKeepSelectedText(true);
        QVERIFY(QFileInfo(path).isDir());
    }

    // The program starts with the file beside the record; changing these
    // settings leaves the 396 bytes of the record exactly as they were.
    void theRecordStaysByteExact()
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        StartedStore store(folder);
        const QString recordPath = store.context.settings.path();
        const QByteArray record = readWholeFile(recordPath);
        QCOMPARE(record.size(), kSettingsSize);
        QCOMPARE(store.context.more.path(), folder + "/" + kMoreSettingsFileName);
        store.context.more.setKeepSelectedText(true);
        store.context.more.setExcludedApplications({"x"});
        QCOMPARE(readWholeFile(recordPath), record);
        QVERIFY(readWholeFile(store.context.more.path()).contains("KeepSelectedText=true"));
    }

    // The names a list keeps.
    void cleanNames_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("dropped");
        QTest::newRow("blanks and repeats")
            << QStringList{" foot", "", "  ", "Foot", "kitty "} << QStringList{"foot", "kitty"} << 0;
        QTest::newRow("comma and control") << QStringList{"a,b", "c\td", "e"} << QStringList{"e"} << 2;
        QTest::newRow("too long") << QStringList{QString(kMaxApplicationNameLength, 'x'),
                                                 QString(kMaxApplicationNameLength + 1, 'y')}
                                  << QStringList{QString(kMaxApplicationNameLength, 'x')} << 1;
    }
    void cleanNames()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, kept);
        QFETCH(int, dropped);
        int left = -1;
        QCOMPARE(MoreSettings::cleanNames(given, &left), kept);
        QCOMPARE(left, dropped);
    }

    // 10,000 names given at once are cut to the bound at once.
    void tenThousandNamesAreBounded()
    {
        QStringList names;
        for (int i = 0; i < 10000; ++i)
            names << QStringLiteral("app%1").arg(i);
        int dropped = 0;
        const QStringList kept = MoreSettings::cleanNames(names, &dropped);
        QCOMPARE(kept.size(), kMaxListNames);
        QCOMPARE(kept.last(), QStringLiteral("app%1").arg(kMaxListNames - 1));
        QCOMPARE(dropped, 10000 - kMaxListNames);
    }
};

QTEST_GUILESS_MAIN(TestMoreSettings)
#include "tst_moresettings.moc"
