#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rovan {

enum class Backend { None, X11, Wayland };

// What the session tells about its displays.
struct BackendEnvironment {
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString display;        // DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE
    QString forced;         // ROVAN_BACKEND: "x11" or "wayland", for tests
};

// Which backends this build holds.
struct BuiltBackends {
    bool x11 = false;
    bool wayland = false;
};

struct BackendChoice {
    Backend backend = Backend::None;
    QString reason; // one line, for the log and the state report
};

// The interfaces a compositor offers clipboard managers through (the wlroots
// protocol and its standard successor), and the one the Wayland clipboard
// needs besides.
inline constexpr auto kDataControlGlobal = "zwlr_data_control_manager_v1";
inline constexpr auto kExtDataControlGlobal = "ext_data_control_manager_v1";
inline constexpr auto kSeatGlobal = "wl_seat";

// The clipboard-manager interface to use among the globals a compositor
// announced: the standard one where offered, the wlroots one otherwise;
// empty when it offers neither.
QString dataControlGlobal(const QStringList &globals);

// Chooses the backend: Wayland where WAYLAND_DISPLAY is set and the
// compositor offers data-control and a seat, X11 (through XWayland too)
// where DISPLAY is set, none otherwise. globals are the interface names the
// compositor announced; nullopt when it could not be reached (or was not
// asked: WAYLAND_DISPLAY unset, or no Wayland backend built).
BackendChoice chooseBackend(const BackendEnvironment &environment, const std::optional<QStringList> &globals,
                            BuiltBackends built);

// "backend wayland: <reason>", and likewise for x11 and none.
QByteArray backendLine(const BackendChoice &choice);

// The choice for this process: reads the environment and asks the
// compositor (bounded) for its globals. Needs no QGuiApplication.
BackendChoice chooseSessionBackend();

// How Qt's window system is set for a backend.
struct QtPlatformSetting {
    QByteArray platform; // the value for QT_QPA_PLATFORM; empty: left as it is
    QString note;        // one line when the user's own setting gives way
};

// Wayland: Qt's Wayland plugin (falling back to XWayland where that plugin
// is missing), unless the user set QT_QPA_PLATFORM. X11 (also through
// XWayland, as on GNOME): Qt's xcb plugin, for the window services work on
// the X display only. A user's setting stays unless it names a Wayland
// plugin first: Qt would put the windows on the compositor, out of reach of
// the X11 services, and nothing would be captured. userPlatform is
// QT_QPA_PLATFORM as set; displaySet whether DISPLAY is.
QtPlatformSetting qtPlatformFor(const BackendChoice &choice, const QByteArray &userPlatform, bool displaySet);

// Applies qtPlatformFor to this process, telling the note on stderr. Call
// before the QGuiApplication exists.
void preferQtPlatform(const BackendChoice &choice);

// The display Qt cannot start on: for the platforms qtPlatforms lists (in
// QT_QPA_PLATFORM's form), one line naming each display none of them can
// reach; empty when one can, or when the list is empty (Qt's own default).
// reachable tells whether the display of "xcb" or "wayland" answers.
QString unreachableDisplay(const QByteArray &qtPlatforms, const BackendEnvironment &environment,
                           const std::function<bool(const QByteArray &plugin)> &reachable);

// unreachableDisplay for this process, after preferQtPlatform, asking the
// displays themselves (bounded). Qt would end in an abort instead.
QString sessionDisplayProblem(const BackendChoice &choice);

} // namespace rovan
