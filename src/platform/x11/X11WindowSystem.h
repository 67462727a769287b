#pragma once

#include "platform/WindowSystem.h"

#include <QtGlobal>

typedef struct _XDisplay Display;

namespace rovan {

// Top-level windows through EWMH (_NET_CLIENT_LIST, _NET_WM_NAME,
// _NET_ACTIVE_WINDOW), with a plain tree walk when no window manager runs.
class X11WindowSystem : public WindowSystem
{
public:
    explicit X11WindowSystem(Display *display);

    WindowId findTopLevelWindow(const QString &title, WindowId excluding = 0) override;
    WindowId foregroundWindow() override;
    bool showNormalAndActivate(WindowId window) override;

    // The window the window manager reports as active, or 0.
    WindowId activeWindow();

private:
    Display *m_display;
};

} // namespace rovan
