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
        // A known repeat: after 200 ms, 20 presses a second.
        run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("200"),
                                     QStringLiteral("20")});
    }

    void init()
    {
        QVERIFY(activate(m_targetWindow));
        QTest::qWait(1100); // a tick has passed: a fresh count
    }

    void cleanupTestCase()
    {
        run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate")});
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

    // The keyboard repeats a held key 20 times a second after 200 ms: held
    // for 600 ms that is some 8 presses more, which the filter swallows (one
    // may pass if a tick falls in between).
    void heldKeyRepeatsAreSwallowed()
    {
        const int before = copiesIn(m_log);
        xdotool({"keydown", "ctrl", "keydown", "c"});
        QTest::qWait(600);
        xdotool({"keyup", "c", "keyup", "ctrl"});
        QTest::qWait(300);
        QVERIFY2(copiesIn(m_log) - before >= 1, "the first press must pass");
        QVERIFY2(copiesIn(m_log) - before <= 2, qPrintable(QString::number(copiesIn(m_log) - before)));
    }

    // Held for 2.6 s (some 48 repeats), the key passes when pressed and once
    // more in each of the next two seconds.
    void heldKeyPassesOncePerTick()
    {
        const int before = copiesIn(m_log);
        xdotool({"keydown", "ctrl", "keydown", "c"});
        QTest::qWait(2600);
        xdotool({"keyup", "c", "keyup", "ctrl"});
        QTest::qWait(300);
        const int copies = copiesIn(m_log) - before;
        QVERIFY2(copies >= 2 && copies <= 4, qPrintable(QString::number(copies)));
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
