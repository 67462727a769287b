#include "X11WindowSystem.h"

#include "RootWatcher.h"

#include <QEventLoop>
#include <QTimer>

// X headers last: they define macros (Status, Bool) that clash with Qt's.
#include "X11Property.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace rovan {

using namespace x11;

// The window manager and the application get this long to hand over the focus.
static constexpr int kActivationLimitMs = 1500;
static constexpr int kActivationPollMs = 5;
static constexpr long kSourcePager = 2; // _NET_ACTIVE_WINDOW source: a pager/tool

X11WindowSystem::X11WindowSystem(Display *display, const QString &programClass)
    : m_display(display), m_programClass(programClass.toLocal8Bit())
{}

// The class part of WM_CLASS: "instance\0class\0".
static QByteArray windowClass(Display *display, Window window)
{
    const QList<QByteArray> parts = textProperty(display, window, XA_WM_CLASS, XA_STRING).split('\0');
    return parts.size() >= 2 ? parts.at(1) : QByteArray();
}

X11WindowSystem::~X11WindowSystem() = default;

QStringList X11WindowSystem::applicationOf(WindowId window)
{
    QStringList names;
    if (!window)
        return names;
    for (const QByteArray &part : textProperty(m_display, Window(window), XA_WM_CLASS, XA_STRING).split('\0')) {
        if (!part.isEmpty())
            names.append(QString::fromLocal8Bit(part));
    }
    return names;
}

bool X11WindowSystem::watchWindows(std::function<void()> onActiveChanged, std::function<void()> onListChanged)
{
    auto watcher = std::make_unique<RootWatcher>(std::move(onActiveChanged), std::move(onListChanged));
    if (!watcher->open())
        return false;
    m_watcher = std::move(watcher);
    return true;
}

static QString windowTitle(Display *display, Window window)
{
    const QByteArray netName =
        textProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"));
    if (!netName.isEmpty())
        return QString::fromUtf8(netName);
    return QString::fromLatin1(textProperty(display, window, XA_WM_NAME, XA_STRING));
}

// Without a window manager's client list: the root's children and, for
// reparenting managers that do not keep the list, their children.
static Window findInTree(Display *display, Window parent, const QString &title,
                         const QByteArray &programClass, Window excluding, int depth)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (children[i] != excluding && windowTitle(display, children[i]) == title &&
            windowClass(display, children[i]) == programClass)
            found = children[i];
        else if (depth > 0)
            found = findInTree(display, children[i], title, programClass, excluding, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

WindowId X11WindowSystem::findTopLevelWindow(const QString &title, WindowId excluding)
{
    const Window root = DefaultRootWindow(m_display);
    const auto clients = longPropertyIfSet(m_display, root, atom(m_display, "_NET_CLIENT_LIST"), XA_WINDOW);
    // Without a window manager's list (not merely an empty one) the windows
    // are searched in the tree, which takes many more round trips.
    if (!clients)
        return findInTree(m_display, root, title, m_programClass, excluding, 1);
    for (unsigned long window : *clients) {
        if (window != excluding && windowTitle(m_display, window) == title &&
            windowClass(m_display, window) == m_programClass)
            return window;
    }
    return 0;
}

WindowId X11WindowSystem::foregroundWindow()
{
    // A window manager that keeps the active window says None while the
    // focus moves between windows: the focus then lies on a frame of its
    // own, which is no application window.
    if (const auto active = longPropertyIfSet(m_display, DefaultRootWindow(m_display),
                                              atom(m_display, "_NET_ACTIVE_WINDOW"), XA_WINDOW))
        return active->value(0);
    // No window manager reports the active window: the focus window's top level.
    const Window root = DefaultRootWindow(m_display);
    Window window = focusWindow();
    while (window) {
        const Window parent = parentOf(window);
        if (parent == root)
            return window;
        window = parent; // 0 when the window could not be asked: none found
    }
    return 0;
}

Window X11WindowSystem::focusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus == PointerRoot || focus == DefaultRootWindow(m_display) ? None : focus;
}

Window X11WindowSystem::parentOf(Window window)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

WindowId X11WindowSystem::activeWindow()
{
    const auto active = longProperty(m_display, DefaultRootWindow(m_display),
                                     atom(m_display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return active.isEmpty() ? 0 : active.first();
}

bool X11WindowSystem::showNormalAndActivate(WindowId window)
{
    if (!window)
        return false;
    const Window root = DefaultRootWindow(m_display);
    XMapWindow(m_display, window);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(m_display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);

    // Keys typed before the focus lies inside the window would go elsewhere:
    // wait for both the window manager and the input focus, with the event
    // loop running (the window may ask us for the clipboard meanwhile).
    auto arrived = [&] { return activeWindow() == window && focusInside(window); };
    if (arrived())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (arrived())
            loop.quit();
    });
    poll.start(kActivationPollMs);
    QTimer::singleShot(kActivationLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return arrived();
}

void X11WindowSystem::setSkipTaskbar(WindowId window, bool skip)
{
    if (!window)
        return;
    // Asked of the window manager, which keeps _NET_WM_STATE of a managed window.
    constexpr long kRemove = 0, kAdd = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(m_display, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = skip ? kAdd : kRemove;
    event.xclient.data.l[1] = long(atom(m_display, "_NET_WM_STATE_SKIP_TASKBAR"));
    event.xclient.data.l[2] = long(atom(m_display, "_NET_WM_STATE_SKIP_PAGER"));
    event.xclient.data.l[3] = kSourcePager;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_display);
}

bool X11WindowSystem::focusInside(WindowId window)
{
    const Window root = DefaultRootWindow(m_display);
    for (Window focus = focusWindow(); focus && focus != root; focus = parentOf(focus)) {
        if (focus == window)
            return true;
    }
    return false;
}

} // namespace rovan
