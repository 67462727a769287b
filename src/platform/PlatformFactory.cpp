#include "Platform.h"

#include "DesktopInfo.h"
#include "QtImageLibrary.h"
#include "QtProcessStarter.h"
#include "QtSerialPorts.h"
// The one place that chooses the implementation: X11 where it was built.
#if ROVAN_X11
#include "x11/DesktopServices.h"
#include "x11/X11Clipboard.h"
#include "x11/X11PrimarySelection.h"
#include "x11/X11KeyHook.h"
#include "x11/X11Keyboard.h"
#include "x11/X11ScreenEdges.h"
#include "x11/X11WindowSystem.h"
#endif
#if ROVAN_WAYLAND
#include "wayland/WaylandClipboard.h"
#include "wayland/WaylandKeyboard.h"
#include "wayland/WaylandPrimarySelection.h"
#include "wayland/WaylandWindowSystem.h"
#endif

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
    void setSkipTaskbar(WindowId, bool) override {}
    bool watchWindows(std::function<void()>, std::function<void()>) override { return false; }
    QStringList applicationOf(WindowId) override { return {}; }
};

// Stand-in clipboard where no X server is available: always empty.
class NoClipboard : public Clipboard
{
public:
    // Format numbers are still handed out by a real registry, so names and numbers stay consistent
    // even with no clipboard behind them.
    qint32 registerFormat(const QString &name) override { return m_registry.registerFormat(name); }
    bool hasMarker() override { return true; }
    void addMarker() override {}
    void markSeen(const ClipboardKey &) override {}
    ClipboardContent read() override { return {}; }
    bool watchChanges(std::function<void()>) override { return false; }
    bool waitForRequest(int) override { return false; }
    bool waitForDataRequest(int) override { return false; }
    void setContent(const QList<ClipboardFormat> &, bool) override {}
    void setExcludedApplications(const QStringList &) override {}

private:
    FormatRegistry m_registry;
};

class NoKeyHook : public KeyHook
{
public:
    bool startCopyKeyFilter() override { return false; }
    ActivationWatch watchActivationKey(int) override { return ActivationWatch::Unavailable; }
};

class NoKeyboard : public Keyboard
{
public:
    bool send(const QList<KeyStroke> &, bool) override { return false; }
};

// Stand-in where no X server is available: the pointer is never seen at an edge.
class NoScreenEdges : public ScreenEdges
{
public:
    QList<QRect> monitors() const override { return {}; }
    // Succeeds only when no stretch is asked for, since none can be watched.
    bool watchStretches(const QList<EdgeStretch> &stretches) override { return stretches.isEmpty(); }
    void followPointer(bool) override {}
};

class NoSound : public AttentionSound
{
public:
    void play() override {}
};

} // namespace

std::unique_ptr<Platform> createPlatform()
{
    return createPlatform(chooseSessionBackend());
}

std::unique_ptr<Platform> createPlatform(const BackendChoice &backend)
{
    // System info, screen, images, processes and serial ports are set on every path, whatever the
    // backend.
    auto platform = std::make_unique<Platform>();
    platform->system = std::make_unique<LinuxSystemInfo>();
    platform->screen = std::make_unique<QtScreenInfo>();
    platform->images = std::make_unique<QtImageLibrary>();
    platform->processes = std::make_unique<QtProcessStarter>();
    // End-to-end tests hand the program a folder of links to pseudo-terminals
    // that play a modem, in place of /dev.
    const QString devices = qEnvironmentVariable("ROVAN_SERIAL_DEVICES");
    // An empty or unset ROVAN_SERIAL_DEVICES falls back to /dev.
    platform->serialPorts = std::make_unique<QtSerialPorts>(devices.isEmpty() ? QStringLiteral("/dev") : devices);
#if ROVAN_WAYLAND
    if (backend.backend == Backend::Wayland) {
        // What the compositor does not offer is said once, in one line, and
        // its stand-in does nothing.
        QStringList missing;
        auto clipboard = WaylandClipboard::connect();
        auto windows = WaylandWindowSystem::connect();
        // The active-application hook is set only when both services connected. The raw pointer
        // stays valid after the window system moves into platform->windows, because moving the
        // unique_ptr leaves the object in place. Members are destroyed in reverse order, so
        // clipboard goes before windows and never outlives it.
        if (clipboard && windows) {
            WaylandWindowSystem *list = windows.get();
            clipboard->activeApplication = [list] { return list->activeApplicationId(); };
        }
        if (clipboard) {
            // The primary selection holds a reference to the clipboard object, so it is built
            // before the unique_ptr is moved; the object itself does not move.
            platform->primary = std::make_unique<WaylandPrimarySelection>(*clipboard);
            platform->clipboard = std::move(clipboard);
        } else
            missing << QStringLiteral("the clipboard");
        if (windows)
            platform->windows = std::move(windows);
        else
            missing << QStringLiteral("following the window you work in, and with it knowing the applications "
                                      "whose copies are never kept");
        if (auto keyboard = WaylandKeyboard::connect())
            platform->keyboard = std::move(keyboard);
        else
            missing << QStringLiteral("typing the pasting keys");
        // These three are never offered on Wayland, so they are always listed, and the message is
        // printed on every Wayland start.
        missing << QStringLiteral("the activation key (bind \"rovan-clipboard --toggle\" to a key in the "
                                  "desktop's shortcut settings)")
                << QStringLiteral("a window kept on top") << QStringLiteral("the screen edges");
        std::fprintf(stderr, "rovan-clipboard: on this Wayland desktop these are not available: %s.\n",
                     qPrintable(missing.join(QLatin1String("; "))));
    }
#endif
#if ROVAN_X11
    Display *display = nullptr;
    // qGuiApp can be null, and nativeInterface gives null off the xcb platform; either way display
    // stays null.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        display = x11->display();
    // X11 services need both a display and an X11 choice; a display alone under another choice is
    // not used.
    if (display && backend.backend == Backend::X11) {
        platform->windows = std::make_unique<X11WindowSystem>(display, QCoreApplication::applicationName());
        platform->sound = std::make_unique<X11AttentionSound>(display);
        platform->clipboard = std::make_unique<X11Clipboard>();
        platform->primary = std::make_unique<X11PrimarySelection>();
        platform->keys = std::make_unique<X11KeyHook>();
        platform->keyboard = std::make_unique<X11Keyboard>(display);
        platform->edges = std::make_unique<X11ScreenEdges>();
        return platform;
    }
#endif
    // Reached with an X11 choice only when no display was found or X11 support was not built.
    if (backend.backend == Backend::X11)
        std::fprintf(stderr, "rovan-clipboard: not running under X11; window and clipboard "
                             "services are not available.\n");
    // Only the gaps left by Wayland are filled. Sound, key hook and edges are replaced on every
    // path that reaches here.
    if (!platform->windows)
        platform->windows = std::make_unique<NoWindowSystem>();
    platform->sound = std::make_unique<NoSound>();
    if (!platform->clipboard)
        platform->clipboard = std::make_unique<NoClipboard>();
    platform->keys = std::make_unique<NoKeyHook>();
    if (!platform->keyboard)
        platform->keyboard = std::make_unique<NoKeyboard>();
    platform->edges = std::make_unique<NoScreenEdges>();
    return platform;
}

} // namespace rovan
