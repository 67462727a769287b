#include "Platform.h"

#include "QtImageLibrary.h"
#include "x11/DesktopServices.h"
#include "x11/X11Clipboard.h"
#include "x11/X11KeyHook.h"
#include "x11/X11Keyboard.h"
#include "x11/X11WindowSystem.h"

#include "FormatRegistry.h"

#include <QGuiApplication>

#include <cstdio>

namespace rovan {

namespace {

// Stand-in where no X server is available: finds no windows.
class NoWindowSystem : public WindowSystem
{
public:
    WindowId findTopLevelWindow(const QString &, WindowId) override { return 0; }
    WindowId foregroundWindow() override { return 0; }
    bool showNormalAndActivate(WindowId) override { return false; }
};

// Stand-in clipboard where no X server is available: always empty.
class NoClipboard : public Clipboard
{
public:
    qint32 registerFormat(const QString &name) override { return m_registry.registerFormat(name); }
    bool hasMarker() override { return true; }
    void addMarker() override {}
    void markSeen(const ClipboardKey &) override {}
    ClipboardContent read() override { return {}; }
    void setContent(const QList<ClipboardFormat> &, bool) override {}

private:
    FormatRegistry m_registry;
};

class NoKeyHook : public KeyHook
{
public:
    bool startCopyKeyFilter() override { return false; }
};

class NoKeyboard : public Keyboard
{
public:
    void send(const QList<KeyStroke> &, bool) override {}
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
    platform->images = std::make_unique<QtImageLibrary>();
    Display *display = nullptr;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        display = x11->display();
    if (display) {
        platform->windows = std::make_unique<X11WindowSystem>(display, QCoreApplication::applicationName());
        platform->sound = std::make_unique<X11AttentionSound>(display);
        platform->clipboard = std::make_unique<X11Clipboard>();
        platform->keys = std::make_unique<X11KeyHook>();
        platform->keyboard = std::make_unique<X11Keyboard>(display);
    } else {
        std::fprintf(stderr, "rovan-clipboard: not running under X11; window and clipboard "
                             "services are not available.\n");
        platform->windows = std::make_unique<NoWindowSystem>();
        platform->sound = std::make_unique<NoSound>();
        platform->clipboard = std::make_unique<NoClipboard>();
        platform->keys = std::make_unique<NoKeyHook>();
        platform->keyboard = std::make_unique<NoKeyboard>();
    }
    return platform;
}

} // namespace rovan
