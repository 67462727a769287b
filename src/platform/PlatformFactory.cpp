#include "Platform.h"

#include "x11/DesktopServices.h"
#include "x11/X11WindowSystem.h"

#include <QGuiApplication>

#include <cstdio>

namespace rovan {

namespace {

// Stand-in where no X server is available: finds no windows.
class NoWindowSystem : public WindowSystem
{
public:
    WindowId findTopLevelWindow(const QString &) override { return 0; }
    bool showNormalAndActivate(WindowId) override { return false; }
};

class NoSound : public AttentionSound
{
public:
    void play() override {}
};

} // namespace

std::unique_ptr<Platform> createPlatform()
{
    auto platform = std::make_unique<Platform>();
    platform->system = std::make_unique<LinuxSystemInfo>();
    platform->screen = std::make_unique<QtScreenInfo>();
    Display *display = nullptr;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        display = x11->display();
    if (display) {
        platform->windows = std::make_unique<X11WindowSystem>(display);
        platform->sound = std::make_unique<X11AttentionSound>(display);
    } else {
        std::fprintf(stderr, "rovan-clipboard: not running under X11; window and clipboard "
                             "services are not available.\n");
        platform->windows = std::make_unique<NoWindowSystem>();
        platform->sound = std::make_unique<NoSound>();
    }
    return platform;
}

} // namespace rovan
