/*
 * Decides which clipboard backend this process uses and how Qt's window system is set to match it.
 * The inputs are the session's display variables and what the compositor announces.
 * chooseSessionBackend gathers these and passes them to chooseBackend, which holds the decision.
 * preferQtPlatform then sets QT_QPA_PLATFORM through qtPlatformFor. sessionDisplayProblem checks,
 * through unreachableDisplay, that a display Qt will try answers. The pure functions take the
 * environment as arguments, so only the session functions read variables or talk to displays.
 */
#include "BackendChoice.h"

#if ROVAN_WAYLAND
#include "wayland/WaylandGlobals.h"
#endif
#if ROVAN_X11
#include "x11/XcbConnection.h"
#endif

#include <cstdio>

namespace rovan {

namespace {

// The compositor gets this long to list its globals at start.
constexpr int kProbeMs = 2000;

// The plugin names Qt tries, in order, from QT_QPA_PLATFORM ("wayland;xcb",
// each maybe followed by ":arguments").
QList<QByteArray> platformPlugins(const QByteArray &qtPlatforms)
{
    // For example, "wayland:foo; xcb;" gives "wayland" and "xcb". Arguments are cut at the first
    // colon, spaces are trimmed and empty entries are dropped, so an empty setting gives an empty
    // list.
    QList<QByteArray> plugins;
    for (const QByteArray &entry : qtPlatforms.split(';')) {
        const qsizetype arguments = entry.indexOf(':');
        const QByteArray plugin = (arguments < 0 ? entry : entry.left(arguments)).trimmed();
        if (!plugin.isEmpty())
            plugins.append(plugin);
    }
    return plugins;
}

bool isWaylandPlugin(const QByteArray &plugin)
{
    return plugin.startsWith("wayland");
}

BackendChoice x11OrNone(const BackendEnvironment &environment, BuiltBackends built, const QString &why)
{
    // The reasons chain with "; ". With why "ROVAN_BACKEND=x11", DISPLAY ":0" and WAYLAND_DISPLAY
    // set, the reason reads "ROVAN_BACKEND=x11; DISPLAY=:0 (XWayland)". The XWayland mark only
    // annotates; the backend is X11 either way.
    const QString lead = why.isEmpty() ? QString() : why + QStringLiteral("; ");
    if (environment.display.isEmpty())
        return {Backend::None, lead + QStringLiteral("DISPLAY is not set either")};
    if (!built.x11)
        return {Backend::None, lead + QStringLiteral("this build has no X11 backend")};
    const bool throughXWayland =
        !environment.waylandDisplay.isEmpty() || environment.sessionType == QLatin1String("wayland");
    return {Backend::X11, lead + QStringLiteral("DISPLAY=%1%2")
                                     .arg(environment.display,
                                          throughXWayland ? QStringLiteral(" (XWayland)") : QString())};
}

// Empty when the compositor serves the Wayland clipboard, else why not.
QString waylandLack(const BackendEnvironment &environment, const std::optional<QStringList> &globals,
                    BuiltBackends built)
{
    // Checks run in this order and the first lack is returned, so a build without Wayland says so
    // even when the compositor could be reached.
    if (!built.wayland)
        return QStringLiteral("this build has no Wayland backend");
    if (!globals)
        return QStringLiteral("cannot reach the compositor at WAYLAND_DISPLAY=%1").arg(environment.waylandDisplay);
    if (!globals->contains(QLatin1String(kSeatGlobal)))
        return QStringLiteral("the compositor offers no seat");
    if (dataControlGlobal(*globals).isEmpty())
        return QStringLiteral("the compositor offers no clipboard-manager protocol (%1 or %2)")
            .arg(kExtDataControlGlobal, kDataControlGlobal);
    return {};
}

} // namespace

QString dataControlGlobal(const QStringList &globals)
{
    // The ext interface is tried first, so a compositor offering both gets that one.
    for (const char *global : {kExtDataControlGlobal, kDataControlGlobal}) {
        if (globals.contains(QLatin1String(global)))
            return QLatin1String(global);
    }
    return {};
}

BackendChoice chooseBackend(const BackendEnvironment &environment, const std::optional<QStringList> &globals,
                            BuiltBackends built)
{
    // The forced value is compared exactly, so "X11" falls to the unknown-value case below.
    // Forcing x11 skips Wayland even where it would work.
    if (environment.forced == QLatin1String("x11"))
        return x11OrNone(environment, built, QStringLiteral("ROVAN_BACKEND=x11"));
    if (environment.forced == QLatin1String("wayland")) {
        // Forcing wayland never falls back to X11: any lack gives None.
        if (environment.waylandDisplay.isEmpty())
            return {Backend::None, QStringLiteral("ROVAN_BACKEND=wayland, but WAYLAND_DISPLAY is not set")};
        const QString lack = waylandLack(environment, globals, built);
        if (!lack.isEmpty())
            return {Backend::None, QStringLiteral("ROVAN_BACKEND=wayland, but ") + lack};
        return {Backend::Wayland, QStringLiteral("ROVAN_BACKEND=wayland")};
    }
    if (!environment.forced.isEmpty())
        return {Backend::None,
                QStringLiteral("ROVAN_BACKEND=%1 is neither x11 nor wayland").arg(environment.forced)};
    if (environment.waylandDisplay.isEmpty())
        return x11OrNone(environment, built, QString());
    const QString lack = waylandLack(environment, globals, built);
    // An empty lack implies that globals holds a value, which the dereference below relies on.
    if (lack.isEmpty())
        return {Backend::Wayland, QStringLiteral("WAYLAND_DISPLAY=%1, the compositor offers %2")
                                      .arg(environment.waylandDisplay, dataControlGlobal(*globals))};
    // The automatic choice falls back to X11 with the Wayland lack leading the reason, for example
    // "the compositor offers no seat; DISPLAY=:0 (XWayland)".
    return x11OrNone(environment, built, lack);
}

QByteArray backendLine(const BackendChoice &choice)
{
    const char *name = choice.backend == Backend::Wayland ? "wayland"
                       : choice.backend == Backend::X11   ? "x11"
                                                          : "none";
    return QByteArray("backend ") + name + ": " + choice.reason.toUtf8();
}

BackendChoice chooseSessionBackend()
{
    BackendEnvironment environment{qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"),
                                   qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("ROVAN_BACKEND")};
    BuiltBackends built;
    std::optional<QStringList> globals;
#if ROVAN_X11
    built.x11 = true;
#endif
#if ROVAN_WAYLAND
    built.wayland = true;
    // The compositor is probed only when Wayland is built, WAYLAND_DISPLAY is set and x11 is not
    // forced. Forcing x11 therefore avoids the kProbeMs probe.
    if (!environment.waylandDisplay.isEmpty() && environment.forced != QLatin1String("x11"))
        globals = waylandGlobals(kProbeMs);
#endif
    return chooseBackend(environment, globals, built);
}

QtPlatformSetting qtPlatformFor(const BackendChoice &choice, const QByteArray &userPlatform, bool displaySet)
{
    const QList<QByteArray> chosen = platformPlugins(userPlatform);
    if (choice.backend == Backend::Wayland) {
        // For Wayland, any setting of the user's is kept as it is, with no note.
        if (!chosen.isEmpty())
            return {};
        // Qt tries the plugins in order: without its Wayland plugin installed
        // the window still comes up through XWayland.
        return {displaySet ? "wayland;xcb" : "wayland", {}};
    }
    if (choice.backend != Backend::X11)
        return {};
    // For X11 only the first listed plugin is checked: "xcb;wayland" stays, while "wayland;xcb" is
    // replaced by "xcb" with the note.
    if (chosen.isEmpty())
        return {"xcb", {}};
    if (!isWaylandPlugin(chosen.first()))
        return {};
    return {"xcb",
            QStringLiteral("QT_QPA_PLATFORM=%1 would put the windows on the Wayland compositor, out of reach "
                           "of the X11 clipboard and keys; using xcb")
                .arg(QString::fromLocal8Bit(userPlatform))};
}

void preferQtPlatform(const BackendChoice &choice)
{
    const QtPlatformSetting setting =
        qtPlatformFor(choice, qgetenv("QT_QPA_PLATFORM"), !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (!setting.note.isEmpty())
        std::fprintf(stderr, "rovan-clipboard: %s\n", qPrintable(setting.note));
    if (!setting.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", setting.platform);
}

QString unreachableDisplay(const QByteArray &qtPlatforms, const BackendEnvironment &environment,
                           const std::function<bool(const QByteArray &plugin)> &reachable)
{
    QStringList unreachable;
    // Plugins are taken in Qt's order. The first one whose display answers, or one needing no
    // display, ends the scan with no problem.
    for (const QByteArray &plugin : platformPlugins(qtPlatforms)) {
        const bool x11 = plugin == "xcb";
        if (!x11 && !isWaylandPlugin(plugin))
            return {}; // needs no display (offscreen, a frame buffer): it starts
        const QString &display = x11 ? environment.display : environment.waylandDisplay;
        const char *variable = x11 ? "DISPLAY" : "WAYLAND_DISPLAY";
        // reachable is not asked when the variable is unset, and every Wayland variant is asked as
        // "wayland".
        if (!display.isEmpty() && reachable(x11 ? "xcb" : "wayland"))
            return {};
        const QString line = display.isEmpty()
                                 ? QStringLiteral("Qt's %1 platform needs %2, which is not set")
                                       .arg(QString::fromLatin1(plugin), QLatin1String(variable))
                                 : QStringLiteral("cannot reach the %1 display %2=%3")
                                       .arg(x11 ? QStringLiteral("X") : QStringLiteral("Wayland"),
                                            QLatin1String(variable), display);
        // Several Wayland variants missing the same set display give the same line, so each line
        // is kept once. With DISPLAY unset, "xcb" alone gives "Qt's xcb platform needs DISPLAY,
        // which is not set".
        if (!unreachable.contains(line))
            unreachable.append(line);
    }
    return unreachable.join(QStringLiteral("; "));
}

QString sessionDisplayProblem(const BackendChoice &choice)
{
    const BackendEnvironment environment{qEnvironmentVariable("WAYLAND_DISPLAY"),
                                         qEnvironmentVariable("DISPLAY"),
                                         qEnvironmentVariable("XDG_SESSION_TYPE"), QString()};
    return unreachableDisplay(qgetenv("QT_QPA_PLATFORM"), environment, [&](const QByteArray &plugin) {
        if (plugin == "wayland") {
            // The choice of the Wayland backend has just spoken to the compositor.
            if (choice.backend == Backend::Wayland)
                return true;
#if ROVAN_WAYLAND
            return waylandGlobals(kProbeMs).has_value();
#else
            return true; // not asked: Qt tells for itself
#endif
        }
#if ROVAN_X11
        // A connection opened only to test whether the X display answers.
        XcbConnection connection;
        return connection.open();
#else
        // Without the X11 backend built, the X display counts as reachable, leaving Qt to report
        // for itself.
        return true;
#endif
    });
}

} // namespace rovan
