#include "E2eSupport.h"

#include "store/StoreFile.h"

#include <QTest>

#include <signal.h>

using namespace e2e;

// Ctrl+C presses that reached the target application.
static int copiesIn(const QString &log)
{
    return rovan::readWholeFile(log).count("copy\n");
}

class TestE2eCopyKey : public QObject
{
    Q_OBJECT
    ProgramFolder m_folder;
    std::unique_ptr<RunningProgram> m_program;
    QProcess m_target;
    QString m_log;
    quint64 m_targetWindow = 0;

    void xdotool(const QStringList &arguments) { run(QStringLiteral("xdotool"), arguments); }

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
        m_program = std::make_unique<RunningProgram>(m_folder);
        QVERIFY(m_program->waitForWindow());
        m_log = m_folder.file("keys.log");
        m_target.start(QStringLiteral(KEYTARGET_EXECUTABLE), {QStringLiteral("rovan key target"), m_log});
        QList<quint64> windows;
        QVERIFY(waitUntil([&] { return !(windows = findWindows("^rovan key target$")).isEmpty(); }, 10000));
        m_targetWindow = windows.first();
    }

    void init()
    {
        xdotool({"windowactivate", "--sync", QString::number(m_targetWindow)});
        QVERIFY(waitUntil([&] { return activeWindow() == m_targetWindow; }, 5000));
        QTest::qWait(1100); // a tick has passed: a fresh count
    }

    void cleanupTestCase()
    {
        m_target.kill();
        m_target.waitForFinished(2000);
    }

    void separatePressesAllPass()
    {
        const int before = copiesIn(m_log);
        for (int i = 0; i < 3; ++i) {
            xdotool({"key", "ctrl+c"});
            QTest::qWait(150);
        }
        QVERIFY(waitUntil([&] { return copiesIn(m_log) == before + 3; }, 3000));
    }

    void heldKeyRepeatsAreSwallowed()
    {
        const int before = copiesIn(m_log);
        // The same key pressed again while down is the keyboard's auto-repeat.
        xdotool({"keydown", "ctrl", "keydown", "c", "keydown", "c", "keydown", "c", "keydown", "c"});
        QTest::qWait(300);
        xdotool({"keyup", "c", "keyup", "ctrl"});
        QTest::qWait(300);
        QCOMPARE(copiesIn(m_log), before + 1);
    }

    void heldKeyPassesOncePerTick()
    {
        const int before = copiesIn(m_log);
        xdotool({"keydown", "ctrl", "keydown", "c", "keydown", "c"});
        QTest::qWait(1300); // the program's tick lets the next repeat through
        xdotool({"keydown", "c", "keydown", "c"});
        xdotool({"keyup", "c", "keyup", "ctrl"});
        QTest::qWait(300);
        QCOMPARE(copiesIn(m_log), before + 2);
    }

    void keyboardStaysFreeWhileTheProgramIsStopped()
    {
        const int before = copiesIn(m_log);
        kill(pid_t(m_program->process().processId()), SIGSTOP);
        xdotool({"key", "ctrl+c"});
        xdotool({"type", "ab"});
        const bool arrived = waitUntil([&] { return copiesIn(m_log) == before + 1 &&
                                                    rovan::readWholeFile(m_log).endsWith("a\nb\n"); }, 3000);
        kill(pid_t(m_program->process().processId()), SIGCONT);
        QVERIFY(arrived);
    }
};

QTEST_GUILESS_MAIN(TestE2eCopyKey)
#include "tst_e2e_copykey.moc"
