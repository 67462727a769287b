#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace rovan {

// Identifies a top-level window of any program; 0 is no window.
using WindowId = quint64;

// Top-level windows of all programs on the desktop.
class WindowSystem
{
public:
    WindowSystem() = default;
    virtual ~WindowSystem() = default;
    WindowSystem(const WindowSystem &) = delete;
    WindowSystem &operator=(const WindowSystem &) = delete;

    // A top-level window of this program (of its window class, so another
    // program's window can never pass for it) whose title is exactly the
    // given text, other than the one excluded, or 0.
    virtual WindowId findTopLevelWindow(const QString &title, WindowId excluding = 0) = 0;
    // The window the user works in now (the active window), or 0.
    virtual WindowId foregroundWindow() = 0;
    // Restores the window from minimized or hidden, brings it to the front and
    // gives it the focus. True when it became the active window within a
    // short bound.
    virtual bool showNormalAndActivate(WindowId window) = 0;
    // Keeps a window of this program out of the task bar (and the window
    // switcher) or lets it back; the window stays as it is otherwise.
    virtual void setSkipTaskbar(WindowId window, bool skip) = 0;
    // Calls onActiveChanged when another window becomes the active one and
    // onListChanged when top-level windows come or go (on this thread, from
    // the event loop). False when the desktop cannot tell: the caller then
    // looks on its own, once a second.
    virtual bool watchWindows(std::function<void()> onActiveChanged, std::function<void()> onListChanged) = 0;
    // What names the application a window belongs to: its window class and
    // instance on X11, its app id on Wayland; empty when unknown.
    virtual QStringList applicationOf(WindowId window) = 0;
};

} // namespace rovan
