/*
 * Table-driven tests pin down how chooseBackend settles on Wayland, X11 or no backend from the
 * display variables, the session type, a forced choice, the compositor's list of globals and
 * whether Wayland support is built in, and that its reason is one line naming the evidence it
 * used. backendLine is checked for the "backend <name>: <reason>" line it makes from a choice.
 * qtPlatformFor is checked for the Qt platform value it derives from a backend, the user's own
 * setting and whether DISPLAY is set, plus the note it gives when it overrides the user.
 * unreachableDisplay is checked for the message naming each display that does not answer, with a
 * probe lambda deciding which plugins answer.
 */
#include "platform/BackendChoice.h"

#include <QTest>

using namespace rovan;

// Without these declarations QTest::addColumn and QFETCH cannot carry Backend or the optional
// globals list.
Q_DECLARE_METATYPE(Backend)
Q_DECLARE_METATYPE(std::optional<QStringList>)

class TestBackendChoice : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void lineNamesBackendAndReason();
    void qtPlatformFollowsTheBackend_data();
    void qtPlatformFollowsTheBackend();
    void unreachableDisplayIsNamed_data();
    void unreachableDisplayIsNamed();
};

void TestBackendChoice::choice_data()
{
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("forced");
    // An empty optional means no list of globals was obtained; the rows expecting "cannot reach"
    // rely on it.
    QTest::addColumn<std::optional<QStringList>>("globals");
    QTest::addColumn<bool>("waylandBuilt");
    QTest::addColumn<Backend>("expected");
    QTest::addColumn<QString>("reasonHas");

    // wlroots offers the wlr data-control protocol and a seat; gnome has a seat but neither
    // data-control protocol; noSeat lacks wl_seat; extOnly has only the ext protocol.
    const QStringList wlroots{"wl_compositor", "wl_seat", "zwlr_data_control_manager_v1", "xdg_wm_base"};
    const QStringList gnome{"wl_compositor", "wl_seat", "xdg_wm_base"};
    const QStringList noSeat{"wl_compositor", "zwlr_data_control_manager_v1"};
    const QStringList extOnly{"wl_seat", "ext_data_control_manager_v1"};
    const QStringList both{"wl_seat", "zwlr_data_control_manager_v1", "ext_data_control_manager_v1"};
    const std::optional<QStringList> unreachable;

    // With DISPLAY also set, Wayland still wins because the compositor offers the protocol, and
    // the reason names that protocol.
    QTest::newRow("wlroots with XWayland") << "wayland-1" << ":0" << "wayland" << "" << std::optional(wlroots)
                                           << true << Backend::Wayland << "zwlr_data_control_manager_v1";
    QTest::newRow("wlroots without XWayland") << "wayland-1" << "" << "wayland" << "" << std::optional(wlroots)
                                              << true << Backend::Wayland << "WAYLAND_DISPLAY=wayland-1";
    // A compositor without a data-control protocol falls back to X11 through XWayland when DISPLAY
    // is set.
    QTest::newRow("GNOME: XWayland") << "wayland-0" << ":0" << "wayland" << "" << std::optional(gnome) << true
                                     << Backend::X11 << "(XWayland)";
    // The same compositor without DISPLAY leaves no backend at all.
    QTest::newRow("GNOME without XWayland") << "wayland-0" << "" << "wayland" << "" << std::optional(gnome)
                                            << true << Backend::None << "no clipboard-manager protocol";
    // The protocol alone is not enough: without wl_seat the choice falls back to X11, and the
    // session type is empty here.
    QTest::newRow("no seat") << "wayland-1" << ":1" << "" << "" << std::optional(noSeat) << true << Backend::X11
                             << "no seat";
    QTest::newRow("only the ext protocol") << "wayland-1" << ":1" << "wayland" << "" << std::optional(extOnly)
                                           << true << Backend::Wayland << "offers ext_data_control_manager_v1";
    // The standard protocol is preferred wherever both are offered.
    QTest::newRow("both protocols") << "wayland-1" << ":1" << "wayland" << "" << std::optional(both) << true
                                    << Backend::Wayland << "offers ext_data_control_manager_v1";
    // Forcing Wayland needs no session type or DISPLAY when the compositor offers a protocol.
    QTest::newRow("ext only, forced wayland") << "wayland-1" << "" << "" << "wayland" << std::optional(extOnly)
                                              << true << Backend::Wayland << "ROVAN_BACKEND=wayland";
    // A socket name with no reachable compositor falls back to X11 when DISPLAY is set.
    QTest::newRow("compositor unreachable") << "wayland-9" << ":0" << "wayland" << "" << unreachable << true
                                            << Backend::X11 << "cannot reach";
    // When waylandBuilt is false, X11 is chosen even with a Wayland socket and session type
    // present.
    QTest::newRow("built without Wayland") << "wayland-1" << ":0" << "wayland" << "" << unreachable << false
                                           << Backend::X11 << "no Wayland backend";
    QTest::newRow("plain X11") << "" << ":0" << "x11" << "" << unreachable << true << Backend::X11 << "DISPLAY=:0";
    // A session type of "wayland" with no WAYLAND_DISPLAY is treated as XWayland, so X11 is
    // chosen.
    QTest::newRow("X11 session type only") << "" << ":0" << "wayland" << "" << unreachable << true << Backend::X11
                                           << "(XWayland)";
    // With nothing set, the reason still names DISPLAY.
    QTest::newRow("nothing") << "" << "" << "" << "" << unreachable << true << Backend::None << "DISPLAY";
    // A forced x11 overrides a compositor that would otherwise give Wayland.
    QTest::newRow("forced x11 on wlroots") << "wayland-1" << ":0" << "wayland" << "x11" << std::optional(wlroots)
                                           << true << Backend::X11 << "ROVAN_BACKEND=x11";
    // Forcing x11 without DISPLAY gives no backend rather than falling back to Wayland.
    QTest::newRow("forced x11 without DISPLAY") << "wayland-1" << "" << "wayland" << "x11"
                                                << std::optional(wlroots) << true << Backend::None
                                                << "DISPLAY is not set";
    QTest::newRow("forced wayland") << "wayland-1" << ":0" << "" << "wayland" << std::optional(wlroots) << true
                                    << Backend::Wayland << "ROVAN_BACKEND=wayland";
    // A test that asks for Wayland must not quietly run on X11.
    QTest::newRow("forced wayland on GNOME") << "wayland-0" << ":0" << "wayland" << "wayland"
                                             << std::optional(gnome) << true << Backend::None
                                             << "no clipboard-manager protocol";
    // Forcing Wayland without a socket name gives no backend, even though DISPLAY is set.
    QTest::newRow("forced wayland, no socket") << "" << ":0" << "" << "wayland" << unreachable << true
                                               << Backend::None << "WAYLAND_DISPLAY is not set";
    // An unrecognised forced value gives no backend and is quoted back in the reason.
    QTest::newRow("forced nonsense") << "wayland-1" << ":0" << "" << "mir" << std::optional(wlroots) << true
                                     << Backend::None << "ROVAN_BACKEND=mir";
}

void TestBackendChoice::choice()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, display);
    QFETCH(QString, sessionType);
    QFETCH(QString, forced);
    QFETCH(std::optional<QStringList>, globals);
    QFETCH(bool, waylandBuilt);
    QFETCH(Backend, expected);
    QFETCH(QString, reasonHas);

    // The four environment strings are passed in column order; the first member of the second
    // braced argument is held true in every row.
    const BackendChoice choice =
        chooseBackend({waylandDisplay, display, sessionType, forced}, globals, {true, waylandBuilt});
    QCOMPARE(choice.backend, expected);
    // QVERIFY2 prints the whole reason when the expected fragment is missing.
    QVERIFY2(choice.reason.contains(reasonHas), qPrintable(choice.reason));
    // Every reason must fit on a single line.
    QVERIFY(!choice.reason.contains(QLatin1Char('\n')));
}

void TestBackendChoice::lineNamesBackendAndReason()
{
    // The backend is written in lower case, followed by a colon and the reason unchanged.
    QCOMPARE(backendLine({Backend::Wayland, "why"}), QByteArray("backend wayland: why"));
    QCOMPARE(backendLine({Backend::X11, "DISPLAY=:0"}), QByteArray("backend x11: DISPLAY=:0"));
    QCOMPARE(backendLine({Backend::None, "nothing"}), QByteArray("backend none: nothing"));
}

void TestBackendChoice::qtPlatformFollowsTheBackend_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QByteArray>("userPlatform");
    QTest::addColumn<bool>("displaySet");
    QTest::addColumn<QByteArray>("platform"); // empty: QT_QPA_PLATFORM is left as it is
    QTest::addColumn<bool>("noted");

    // With DISPLAY set, the Wayland backend gets "wayland;xcb" so Qt can fall back to xcb; without
    // it, plain "wayland".
    QTest::newRow("wlroots with XWayland") << Backend::Wayland << QByteArray() << true << QByteArray("wayland;xcb")
                                           << false;
    QTest::newRow("wlroots without XWayland") << Backend::Wayland << QByteArray() << false
                                              << QByteArray("wayland") << false;
    // A user's xcb setting is kept on the Wayland backend, and no note is given.
    QTest::newRow("Wayland, the user's xcb") << Backend::Wayland << QByteArray("xcb") << true << QByteArray()
                                             << false;
    // GNOME: the clipboard is served through XWayland, so the windows must be there too.
    QTest::newRow("GNOME, nothing set") << Backend::X11 << QByteArray() << true << QByteArray("xcb") << false;
    // A user setting that names any Wayland plugin, alone, first or as wayland-egl, is replaced by
    // xcb for the X11 backend, with a note.
    QTest::newRow("GNOME, the user's wayland") << Backend::X11 << QByteArray("wayland") << true << QByteArray("xcb")
                                               << true;
    QTest::newRow("GNOME, the user's wayland first") << Backend::X11 << QByteArray("wayland;xcb") << true
                                                     << QByteArray("xcb") << true;
    QTest::newRow("GNOME, the user's wayland-egl") << Backend::X11 << QByteArray("wayland-egl") << true
                                                   << QByteArray("xcb") << true;
    // Settings that begin with xcb, with arguments or ahead of other plugins, are left as they
    // are.
    QTest::newRow("X11, the user's xcb with arguments") << Backend::X11 << QByteArray("xcb:nograb") << true
                                                        << QByteArray() << false;
    QTest::newRow("X11, the user's xcb first") << Backend::X11 << QByteArray("xcb;wayland") << true << QByteArray()
                                               << false;
    // A platform without a display is a deliberate choice (tests, remote use).
    QTest::newRow("X11, the user's offscreen") << Backend::X11 << QByteArray("offscreen") << true << QByteArray()
                                               << false;
    // With no backend, the platform is never set, whatever the user asked for.
    QTest::newRow("no backend") << Backend::None << QByteArray() << false << QByteArray() << false;
    QTest::newRow("no backend, the user's wayland") << Backend::None << QByteArray("wayland") << false
                                                    << QByteArray() << false;
}

void TestBackendChoice::qtPlatformFollowsTheBackend()
{
    QFETCH(Backend, backend);
    QFETCH(QByteArray, userPlatform);
    QFETCH(bool, displaySet);
    QFETCH(QByteArray, platform);
    QFETCH(bool, noted);
    // The reason text plays no part in the platform chosen.
    const QtPlatformSetting setting = qtPlatformFor({backend, QStringLiteral("why")}, userPlatform, displaySet);
    QCOMPARE(setting.platform, platform);
    // A note is present exactly when the row expects the user's setting to be overridden.
    QCOMPARE(!setting.note.isEmpty(), noted);
    if (noted) {
        // The note quotes the user's setting and stays on one line.
        QVERIFY2(setting.note.contains(QString::fromLatin1(userPlatform)), qPrintable(setting.note));
        QVERIFY(!setting.note.contains(QLatin1Char('\n')));
    }
}

void TestBackendChoice::unreachableDisplayIsNamed_data()
{
    QTest::addColumn<QByteArray>("qtPlatforms");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QStringList>("answering"); // the plugins whose display answers
    QTest::addColumn<QString>("problem");

    // Expected messages name the variable and its value; rows with several failures join them in
    // plugin order.
    const QString noX = QStringLiteral("cannot reach the X display DISPLAY=:1999");
    const QString noWayland = QStringLiteral("cannot reach the Wayland display WAYLAND_DISPLAY=wayland-9");
    QTest::newRow("X server answers") << QByteArray("xcb") << ":0"
                                      << "" << QStringList{"xcb"} << "";
    QTest::newRow("no X server") << QByteArray("xcb") << ":1999"
                                 << "" << QStringList{} << noX;
    // xcb with DISPLAY unset reports the missing variable, even though the probe would say that
    // xcb answers.
    QTest::newRow("xcb without DISPLAY") << QByteArray("xcb") << ""
                                         << "wayland-0" << QStringList{"xcb", "wayland"}
                                         << "Qt's xcb platform needs DISPLAY, which is not set";
    // An empty result means a later plugin in the list answered, so the failing Wayland display is
    // not reported.
    QTest::newRow("Wayland, X fallback answers") << QByteArray("wayland;xcb") << ":0"
                                                 << "wayland-9" << QStringList{"xcb"} << "";
    // Each plugin that fails adds its message, joined by "; " in list order, Wayland first here.
    QTest::newRow("neither answers") << QByteArray("wayland;xcb") << ":1999"
                                     << "wayland-9" << QStringList{} << noWayland + "; " + noX;
    // wayland-egl counts as a Wayland plugin and is checked against WAYLAND_DISPLAY.
    QTest::newRow("wayland-egl, no compositor") << QByteArray("wayland-egl") << ""
                                                << "wayland-9" << QStringList{} << noWayland;
    // The offscreen plugin needs no display, so nothing is reported even with both variables
    // empty.
    QTest::newRow("offscreen needs no display") << QByteArray("offscreen") << ""
                                                << "" << QStringList{} << "";
    // With no platform set, nothing is reported, even though DISPLAY=:1999 does not answer.
    QTest::newRow("Qt's own default") << QByteArray() << ":1999"
                                      << "" << QStringList{} << "";
}

void TestBackendChoice::unreachableDisplayIsNamed()
{
    QFETCH(QByteArray, qtPlatforms);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QStringList, answering);
    QFETCH(QString, problem);
    // Only the two display variables take part here; the session type and forced choice stay
    // empty.
    const BackendEnvironment environment{waylandDisplay, display, QString(), QString()};
    QCOMPARE(unreachableDisplay(qtPlatforms, environment,
                                [&](const QByteArray &plugin) {
                                    // The probe reports a plugin's display as answering exactly
                                    // when the row lists that plugin.
                                    return answering.contains(QString::fromLatin1(plugin));
                                }),
             problem);
}

// No widgets are made, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestBackendChoice)
#include "tst_backendchoice.moc"
