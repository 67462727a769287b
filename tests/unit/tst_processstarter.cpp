#include "platform/QtProcessStarter.h"
#include "store/StoreFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// The real process starter: programs get their arguments exactly, in their
// folder, and every run ends within its bound.
class TestProcessStarter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QtProcessStarter m_starter;

    // A script that writes its folder and its arguments, one a line, and
    // then renames the file into place so the test sees it whole.
    QString recorder()
    {
        const QString script = m_dir.filePath(QStringLiteral("recorder"));
        if (!QFile::exists(script)) {
            QFile file(script);
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\nout=\"$1\"; shift\n"
                       "printf '%s\\n' \"$PWD\" \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return script;
    }

private slots:
    void startedProgramGetsItsArgumentsAsGiven()
    {
        const QString out = m_dir.filePath(QStringLiteral("args.txt"));
        const QStringList hostile{"$(touch /tmp/pwned)", "a b", "'q' \"r\"", "; rm -rf ~", "-x", "`id`"};
        QVERIFY(m_starter.startDetached(recorder(), QStringList{out} + hostile, QStringLiteral("/tmp")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QCOMPARE(QString::fromUtf8(readWholeFile(out)), (QStringList{"/tmp"} + hostile).join('\n') + '\n');
    }

    void failuresToStart()
    {
        QVERIFY(!m_starter.startDetached(m_dir.filePath(QStringLiteral("absent")), {}, QString()));
        QVERIFY(!m_starter.startDetached(recorder(), {m_dir.filePath(QStringLiteral("never"))},
                                         m_dir.filePath(QStringLiteral("no folder"))));
        QVERIFY(!m_starter.startDetached(QString(), {}, QString()));
    }

    void runAndRead()
    {
        QCOMPARE(m_starter.runAndRead(QStringLiteral("/bin/echo"), {"text/plain"}, 5000, 100),
                 std::optional<QByteArray>("text/plain\n"));
        QCOMPARE(m_starter.runAndRead(QStringLiteral("/bin/false"), {}, 5000, 100), std::nullopt);
        QCOMPARE(m_starter.runAndRead(m_dir.filePath(QStringLiteral("absent")), {}, 5000, 100), std::nullopt);
        QCOMPARE(m_starter.runAndRead(QStringLiteral("/bin/echo"), {QString(200, 'x')}, 5000, 100),
                 std::nullopt);
    }

    // A program that never ends is given up at the bound, and one that
    // writes without end once it wrote too much (the test would otherwise
    // wait for its minute).
    void runIsBounded()
    {
        QCOMPARE(m_starter.runAndRead(QStringLiteral("/bin/sleep"), {"60"}, 200, 100), std::nullopt);
        QCOMPARE(m_starter.runAndRead(QStringLiteral("/usr/bin/yes"), {}, 5000, 1000), std::nullopt);
    }

    void findsPrograms()
    {
        const QFileInfo shell(m_starter.findExecutable(QStringLiteral("sh")));
        QVERIFY(shell.isAbsolute() && shell.isExecutable());
        QCOMPARE(shell.fileName(), QStringLiteral("sh"));
        QVERIFY(m_starter.findExecutable(QStringLiteral("surely-no-such-program-here")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProcessStarter)
#include "tst_processstarter.moc"
