#include "E2eSupport.h"

#include "paste/Keystrokes.h"
#include "platform/x11/X11Keyboard.h"
#include "store/StoreFile.h"

#include <QGuiApplication>
#include <QTest>

using namespace e2e;
using namespace rovan;

// The keystroke sender against a real window and the real keymap.
class TestE2eKeyboard : public QObject
{
    Q_OBJECT
    ProgramFolder m_folder;
    QProcess m_target;
    QString m_log;
    quint64 m_window = 0;

    Display *display() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
        m_log = m_folder.file("keys.log");
        m_target.start(QStringLiteral(KEYTARGET_EXECUTABLE),
                       {QStringLiteral("rovan keyboard target"), m_log});
        QList<quint64> windows;
        QVERIFY(
            waitUntil([&] { return !(windows = findWindows("^rovan keyboard target$")).isEmpty(); }, 10000));
        m_window = windows.first();
    }

    void cleanupTestCase()
    {
        // Back to the plain key: later tests on this server expect it.
        run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode 38 = a A a A")});
        m_target.kill();
        m_target.waitForFinished(2000);
    }

    // A character that sits on a further level of a key (as AltGr
    // characters do) is typed as itself, not as the key's base character;
    // characters the keymap lacks are typed too.
    void charactersOnEveryLevel()
    {
        run(QStringLiteral("xmodmap"),
            {QStringLiteral("-e"), QStringLiteral("keycode 38 = a A adiaeresis Adiaeresis")});
        QVERIFY(activate(m_window));
        X11Keyboard keyboard(display());
        QVERIFY(keyboard.send(parseKeystrokes(QStringLiteral("aA\u00e4\u20ac")).keys, true));
        QVERIFY2(waitUntil([&] { return readWholeFile(m_log) == "a\nA\n\u00e4\n\u20ac\n"; }, 5000),
                 readWholeFile(m_log).constData());
    }

    // A key typed again right after itself is a second press, not the key
    // held down: applications that drop auto-repeated presses (a word
    // processor that then loses one of two Returns) get every one.
    void aKeyTypedTwiceIsTwoPresses()
    {
        QVERIFY(activate(m_window));
        const qsizetype before = readWholeFile(m_log).size();
        X11Keyboard keyboard(display());
        QVERIFY(keyboard.send(parseKeystrokes(QStringLiteral("\r\rll^{c}^{c}")).keys, false));
        const QByteArray expected = "\r\n\r\nl\nl\ncopy\ncopy\n";
        QVERIFY2(waitUntil([&] { return readWholeFile(m_log).mid(before).size() >= expected.size(); }, 5000),
                 readWholeFile(m_log).mid(before).constData());
        QCOMPARE(readWholeFile(m_log).mid(before), expected);
    }
};

QTEST_MAIN(TestE2eKeyboard)
#include "tst_e2e_keyboard.moc"
