// The virtual keyboard against a headless sway (started around this test by
// scripts/with-sway): keys typed into a native Wayland window come out as
// the characters and keys asked for, whatever the compositor's own layout.
#include "platform/wayland/WaylandKeyboard.h"
#include "platform/wayland/WaylandKeymap.h"
#include "platform/wayland/WaylandWindowSystem.h"

#include "WaylandSupport.h"

#include <QTest>

using namespace rovan;

namespace {

// A failing wait gives up after ten seconds; a passing one ends as soon as it sees the value it
// waits for.
constexpr int kBoundMs = 10000;

// Makes one unnamed stroke per UTF-16 unit of the text, so a character outside the Basic
// Multilingual Plane becomes two surrogate-half strokes.
QList<KeyStroke> typed(const QString &text)
{
    QList<KeyStroke> keys;
    for (const QChar character : text)
        keys.append(KeyStroke{QString(), character});
    return keys;
}

// The character is left null so the stroke goes by its name; named("a", true) is Ctrl+A.
KeyStroke named(const QString &name, bool ctrl = false)
{
    KeyStroke key{name, QChar()};
    key.ctrl = ctrl;
    return key;
}

} // namespace

class TestWaylandKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<e2e::WaylandTarget> m_target;
    std::unique_ptr<WaylandKeyboard> m_keyboard;

    // Reads a value the target window reports, such as the focused field's name or a field's text.
    QString state(const QString &key) const { return m_target->value(key); }

private slots:
    void keysymNames_data()
    {
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<QString>("name");
        QTest::newRow("letter") << KeyStroke{QString(), QChar('a')} << "U0061";
        // Characters map to U followed by four uppercase hex digits: é, 0xE9, gives U00E9.
        QTest::newRow("Latin-1") << KeyStroke{QString(), QChar(0xe9)} << "U00E9";
        QTest::newRow("euro") << KeyStroke{QString(), QChar(0x20ac)} << "U20AC";
        QTest::newRow("line feed") << KeyStroke{QString(), QChar('\n')} << "Linefeed";
        QTest::newRow("tab") << KeyStroke{QString(), QChar('\t')} << "Tab";
        QTest::newRow("named key") << named(QStringLiteral("Return")) << "Return";
        // A control character other than line feed or tab, and a lone surrogate half, have no
        // name, so the result is empty.
        QTest::newRow("control character") << KeyStroke{QString(), QChar(0x07)} << QString();
        QTest::newRow("surrogate half") << KeyStroke{QString(), QChar(0xd834)} << QString();
        // The name goes into the keymap's text: nothing else may ride along.
        QTest::newRow("name with a brace") << named(QStringLiteral("Return ] }; key <K9> { [ a")) << QString();
        // A quote could end the name early inside the keymap's text, so it is refused like the
        // brace.
        QTest::newRow("name with a quote") << named(QStringLiteral("a\"b")) << QString();
    }

    void keysymNames()
    {
        QFETCH(KeyStroke, stroke);
        QFETCH(QString, name);
        QCOMPARE(WaylandKeymap::keysymName(stroke), name);
    }

    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            QSKIP("needs a Wayland compositor (run through scripts/with-sway)");
        // Gives null when the compositor has no virtual keyboard to offer.
        m_keyboard = WaylandKeyboard::connect();
        QVERIFY2(m_keyboard, "the compositor offers no virtual keyboard");
        // The one window on the desktop has the keyboard once it is up.
        m_target = std::make_unique<e2e::WaylandTarget>();
        const std::unique_ptr<WaylandWindowSystem> windows = WaylandWindowSystem::connect();
        QVERIFY(windows);
        // A foreground window of 0 means no window is active yet.
        QVERIFY2(QTest::qWaitFor([&] { return windows->foregroundWindow() != 0; }, kBoundMs),
                 "the target window did not become the active one");
        // Typing must start in field1, or every later field comparison is off.
        QTRY_COMPARE_WITH_TIMEOUT(state(QStringLiteral("focus")), QStringLiteral("field1"), kBoundMs);
    }

    // Characters of any script, the Return and Tab keys, and a Ctrl shortcut.
    void typesCharactersKeysAndShortcuts()
    {
        QList<KeyStroke> keys = typed(QStringLiteral("Hé€ 1Ωж"));
        // Return puts "\n" into field1, Tab moves focus to field2, and Ctrl+A before "new" is why
        // field2 is expected to read "new" and not "oldnew".
        keys << named(QStringLiteral("Return")) << typed(QStringLiteral("x")) << named(QStringLiteral("Tab"))
             << typed(QStringLiteral("old")) << named(QStringLiteral("a"), true) << typed(QStringLiteral("new"));
        QVERIFY(m_keyboard->send(keys, true));
        QTRY_COMPARE_WITH_TIMEOUT(state(QStringLiteral("field2")), QStringLiteral("new"), kBoundMs);
        QCOMPARE(state(QStringLiteral("field1")), QStringLiteral("Hé€ 1Ωж\nx"));
        QCOMPARE(state(QStringLiteral("focus")), QStringLiteral("field2"));
    }

    // More distinct characters than one keymap holds are typed in parts.
    void manyDistinctCharactersComeOutInOrder()
    {
        QString text;
        // Distinct CJK characters from U+4E00, 60 more than WaylandKeymap::kMaxKeys, so one keymap
        // cannot hold them all.
        for (int i = 0; i < WaylandKeymap::kMaxKeys + 60; ++i)
            text.append(QChar(0x4e00 + i));
        QVERIFY(m_keyboard->send(typed(text), true));
        // field2 still holds "new" from the previous test, so these tests rely on running in
        // order.
        QTRY_COMPARE_WITH_TIMEOUT(state(QStringLiteral("field2")), QStringLiteral("new") + text, kBoundMs);
    }

    void aStrokeWithNothingToTypeSendsNothing()
    {
        const QString before = state(QStringLiteral("field2"));
        // The bell character has no keysym name, so the whole batch is refused, and its "z" must
        // not appear either.
        QVERIFY(!m_keyboard->send({typed(QStringLiteral("z")).first(), KeyStroke{QString(), QChar(0x07)}}, true));
        QVERIFY(m_keyboard->send(typed(QStringLiteral("!")), true));
        // Only "!" may be added, which shows that the refused batch typed nothing.
        QTRY_COMPARE_WITH_TIMEOUT(state(QStringLiteral("field2")), before + QStringLiteral("!"), kBoundMs);
    }
};

Q_DECLARE_METATYPE(rovan::KeyStroke)

QTEST_GUILESS_MAIN(TestWaylandKeyboard)
#include "tst_waylandkeyboard.moc"
