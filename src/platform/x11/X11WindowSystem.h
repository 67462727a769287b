#pragma once

#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QString>

typedef struct _XDisplay Display;

namespace rovan {

// Top-level windows through EWMH (_NET_CLIENT_LIST, _NET_WM_NAME,
// _NET_ACTIVE_WINDOW), with a plain tree walk when no window manager runs.
class X11WindowSystem : public WindowSystem
{
public:
    // programClass: the class part of this program's WM_CLASS (Qt sets it to
    // the application name); only windows of that class are searched by title.
    X11WindowSystem(Display *display, const QString &programClass);

    WindowId findTopLevelWindow(const QString &title, WindowId excluding = 0) override;
    WindowId foregroundWindow() override;
    bool showNormalAndActivate(WindowId window) override;

    // The window the window manager reports as active, or 0.
    WindowId activeWindow();

private:
    Display *m_display;
    QByteArray m_programClass;
};

} // namespace rovan
