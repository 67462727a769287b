#pragma once

#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct _XDisplay Display;

namespace rovan {

class RootWatcher;

// Top-level windows through EWMH (_NET_CLIENT_LIST, _NET_WM_NAME,
// _NET_ACTIVE_WINDOW), with a plain tree walk when no window manager runs.
class X11WindowSystem : public WindowSystem
{
public:
    // programClass: the class part of this program's WM_CLASS (Qt sets it to
    // the application name); only windows of that class are searched by title.
    X11WindowSystem(Display *display, const QString &programClass);
    ~X11WindowSystem() override;

    WindowId findTopLevelWindow(const QString &title, WindowId excluding = 0) override;
    WindowId foregroundWindow() override;
    bool showNormalAndActivate(WindowId window) override;
    void setSkipTaskbar(WindowId window, bool skip) override;
    bool watchWindows(std::function<void()> onActiveChanged, std::function<void()> onListChanged) override;
    QStringList applicationOf(WindowId window) override;

    // The window the window manager reports as active, or 0.
    WindowId activeWindow();

private:
    // True when the keyboard focus is the window or one of its children.
    bool focusInside(WindowId window);
    // The window with the keyboard focus, or 0 (none, or the root).
    unsigned long focusWindow();
    // The parent of a window, 0 when it cannot be asked.
    unsigned long parentOf(unsigned long window);

    Display *m_display;
    std::unique_ptr<RootWatcher> m_watcher;
    QByteArray m_programClass;
};

} // namespace rovan
