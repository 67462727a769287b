#pragma once

#include "platform/WindowSystem.h"

#include <QList>
#include <QString>

#include <memory>

struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace rovan {

class WaylandConnection;

// The top-level windows of every client, through the foreign-toplevel
// protocol of wlroots compositors, on a connection of its own. Another
// client's window is known by an id of this class (with a tag bit no window
// id of Qt's has); a window of this program by its own QWindow id, so the
// rest of the program compares them as on X11. A window of this program is
// one with the program's application id and the title of one of its shown
// windows.
class WaylandWindowSystem : public WindowSystem
{
public:
    // Connects; nullptr when the compositor does not list its windows.
    static std::unique_ptr<WaylandWindowSystem> connect();
    ~WaylandWindowSystem() override;

    WindowId findTopLevelWindow(const QString &title, WindowId excluding) override;
    WindowId foregroundWindow() override;
    bool showNormalAndActivate(WindowId window) override;
    // Wayland has no such hint for a client to give: the window stays listed.
    void setSkipTaskbar(WindowId, bool) override {}
    bool watchWindows(std::function<void()> onActiveChanged, std::function<void()> onListChanged) override;
    QStringList applicationOf(WindowId window) override;
    // The app id of the window in front now; empty when none is known.
    QString activeApplicationId();

    struct Toplevel;

private:
    friend struct ToplevelEvents;
    WaylandWindowSystem();
    void onDone(Toplevel *toplevel);
    void onClosed(Toplevel *toplevel);
    void readPending();
    WindowId idOf(const Toplevel &toplevel) const;
    Toplevel *toplevelOf(WindowId window) const;
    Toplevel *activeToplevel() const;

    std::unique_ptr<WaylandConnection> m_connection;
    wl_seat *m_seat = nullptr;
    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    QList<Toplevel *> m_toplevels;
    quint64 m_nextId = 1;
    QString m_ownAppId;
    std::function<void()> m_onActiveChanged;
    std::function<void()> m_onListChanged;
};

} // namespace rovan
