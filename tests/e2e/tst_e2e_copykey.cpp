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

    // Types a marker key and waits until the target has it: every key event
    // sent before has been handled by then.
    bool settled()
    {
        static int n = 0;
        const QString marker = QString::number(n++ % 10);
        xdotool({"key", marker});
        return waitUntil([&] { return rovan::readWholeFile(m_log).endsWith(marker.toUtf8() + "\n"); }, 5000);
    }

    // Holds Ctrl+C down for the time, then lets go; the copies that reached
    // the target.
    int holdCopyKey(int ms)
    {
        const int before = copiesIn(m_log);
        xdotool({"keydown", "ctrl", "keydown", "c"});
        QTest::qWait(ms); // the key is held this long: the auto-repeat's input
        xdotool({"keyup", "c", "keyup", "ctrl"});
        return settled() ? copiesIn(m_log) - before : -1;
    }

    qint64 helperPid()
    {
        return run(QStringLiteral("pgrep"),
                   {QStringLiteral("-P"), QString::number(m_program->process().processId())})
            .trimmed()
            .toLongLong();
    }

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
        m_program = std::make_unique<RunningProgram>(m_folder);
        QVERIFY(m_program->waitForWindow());
        QVERIFY(!m_program->waitForLine("copy-key filter on", 0).isEmpty());
        m_log = m_folder.file("keys.log");
        m_target.start(QStringLiteral(KEYTARGET_EXECUTABLE), {QStringLiteral("rovan key target"), m_log});
        QList<quint64> windows;
        QVERIFY(waitUntil([&] { return !(windows = findWindows("^rovan key target$")).isEmpty(); }, 10000));
        m_targetWindow = windows.first();
        // A known repeat: after 200 ms, 20 presses a second.
        run(QStringLiteral("xset"),
            {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("200"), QStringLiteral("20")});
    }

    void init() { QVERIFY(activate(m_targetWindow)); }

    void cleanupTestCase()
    {
        run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate")});
        m_target.kill();
        m_target.waitForFinished(2000);
    }

    void separatePressesAllPass()
    {
        const int before = copiesIn(m_log);
        for (int i = 1; i <= 3; ++i) {
            xdotool({"key", "ctrl+c"});
            QVERIFY(waitUntil([&] { return copiesIn(m_log) == before + i; }, 3000));
        }
    }

    // The keyboard repeats a held key 20 times a second after 200 ms: held
    // for 600 ms that is some 8 presses more, which the filter swallows (one
    // may pass if a tick falls in between).
    void heldKeyRepeatsAreSwallowed()
    {
        const int copies = holdCopyKey(600);
        QVERIFY2(copies >= 1, "the first press must pass");
        QVERIFY2(copies <= 2, qPrintable(QString::number(copies)));
    }

    // Caps Lock on: the grab must match that state too.
    void repeatsSwallowedWithCapsLock()
    {
        xdotool({"key", "Caps_Lock"});
        const int copies = holdCopyKey(600);
        xdotool({"key", "Caps_Lock"});
        QVERIFY2(copies >= 1 && copies <= 2, qPrintable(QString::number(copies)));
    }

    // Another layout puts "c" on another key: the filter follows it.
    void filterFollowsAKeymapChange()
    {
        run(QStringLiteral("xmodmap"), {"-e", "keycode 53 = c C c C", "-e", "keycode 54 = x X x X"});
        const int copies = holdCopyKey(600);
        run(QStringLiteral("xmodmap"), {"-e", "keycode 53 = x X x X", "-e", "keycode 54 = c C c C"});
        QVERIFY2(copies >= 1 && copies <= 2, qPrintable(QString::number(copies)));
    }

    // A helper that dies is started again and filters as before.
    void deadHelperIsStartedAgain()
    {
        const qint64 first = helperPid();
        QVERIFY(first > 0);
        const int before = m_program->mark();
        kill(pid_t(first), SIGKILL);
        QVERIFY(!m_program->waitForLine("copy-key filter off", before).isEmpty());
        QVERIFY(!m_program->waitForLine("copy-key filter on", before).isEmpty());
        QVERIFY(helperPid() != first);
        const int copies = holdCopyKey(600);
        QVERIFY2(copies >= 1 && copies <= 2, qPrintable(QString::number(copies)));
    }

    // Held for 2.6 s (some 48 repeats), the key passes when pressed and once
    // more in each of the next two seconds.
    void heldKeyPassesOncePerTick()
    {
        const int copies = holdCopyKey(2600);
        QVERIFY2(copies >= 2 && copies <= 4, qPrintable(QString::number(copies)));
    }

    void keyboardStaysFreeWhileTheProgramIsStopped()
    {
        const int before = copiesIn(m_log);
        kill(pid_t(m_program->process().processId()), SIGSTOP);
        xdotool({"key", "ctrl+c"});
        xdotool({"type", "ab"});
        const bool arrived = waitUntil(
            [&] { return copiesIn(m_log) == before + 1 && rovan::readWholeFile(m_log).endsWith("a\nb\n"); },
            3000);
        kill(pid_t(m_program->process().processId()), SIGCONT);
        QVERIFY(arrived);
    }
};

QTEST_GUILESS_MAIN(TestE2eCopyKey)
#include "tst_e2e_copykey.moc"
