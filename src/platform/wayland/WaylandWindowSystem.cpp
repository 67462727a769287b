/*
 * Tracks other clients' toplevel windows through the wlroots foreign-toplevel protocol on a
 * private connection, and activates them. Handle events collect in a Toplevel's pending fields and
 * are applied together on done, which then calls the list and active-window callbacks set by
 * watchWindows; closed removes and frees the Toplevel. A window's id is a per-object counter
 * tagged with bit 62. The exception is a toplevel whose app id and title match a shown window of
 * this program, which gets that window's Qt id. Queries first make a short round trip so the state
 * is current, and activation waits a bounded time for the compositor to report the change.
 */
#include "WaylandWindowSystem.h"

#include "WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>

#include <wayland-client.h>

namespace rovan {

namespace {

// Bounds opening the connection and each of the two setup round trips.
constexpr int kConnectMs = 2000;
// A look at the current state waits this long for the compositor...
constexpr int kLookMs = 250;
// ...and an activation this long for the window to become the active one.
constexpr int kActivateMs = 1000;
// A window of this program being shown is looked for this often.
constexpr int kShowPollMs = 10;
// Ids of other clients' windows carry this bit; Qt's window ids never do.
constexpr WindowId kForeignTag = WindowId(1) << 62;

QString ownAppId()
{
    QString name = QGuiApplication::desktopFileName();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// The shown windows of this program with this title.
QList<QWindow *> ownWindowsTitled(const QString &title)
{
    QList<QWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Only windows that have a platform window count, so a later winId() does not create one.
        if (window->isVisible() && window->handle() && window->title() == title)
            windows.append(window);
    }
    return windows;
}

} // namespace

// One foreign toplevel. m_toplevels owns it from its added event until closed or destruction, and
// it is also the listener data of its handle.
struct WaylandWindowSystem::Toplevel {
    WaylandWindowSystem *owner = nullptr;
    zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
    quint64 number = 0;
    QString title;
    QString appId;
    bool activated = false;
    bool minimized = false;
    // What arrives before the next done.
    QString pendingTitle;
    QString pendingAppId;
    bool pendingActivated = false;
    bool pendingMinimized = false;
    bool announced = false; // a first done came
};

namespace {

using Toplevel = WaylandWindowSystem::Toplevel;

// Title and app id wait in pending fields until done applies them together with the state.
void onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title)
{
    static_cast<Toplevel *>(data)->pendingTitle = QString::fromUtf8(title);
}

void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    static_cast<Toplevel *>(data)->pendingAppId = QString::fromUtf8(appId);
}

// Output and parent events are not tracked, but the listener table still needs a function in each
// slot.
void onOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

// A state event lists every current state, so both flags are reset first and set only for the
// states present in the array.
void onState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
{
    auto *toplevel = static_cast<Toplevel *>(data);
    toplevel->pendingActivated = false;
    toplevel->pendingMinimized = false;
    const auto *state = static_cast<const uint32_t *>(states->data);
    // The array size is in bytes, hence the division by the element size.
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
        if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            toplevel->pendingActivated = true;
        else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)
            toplevel->pendingMinimized = true;
    }
}

void onParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

} // namespace

// The two that need the class's private members.
struct ToplevelEvents {
    static void done(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        auto *toplevel = static_cast<Toplevel *>(data);
        toplevel->owner->onDone(toplevel);
    }
    static void closed(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        auto *toplevel = static_cast<Toplevel *>(data);
        toplevel->owner->onClosed(toplevel);
    }
    static void added(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle);
    static void finished(void *, zwlr_foreign_toplevel_manager_v1 *) {}
};

namespace {

// The entries follow the protocol's event order: title, app_id, output_enter, output_leave, state,
// done, closed, parent.
const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    onTitle, onAppId, onOutput, onOutput, onState, ToplevelEvents::done, ToplevelEvents::closed, onParent,
};

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {ToplevelEvents::added,
                                                                   ToplevelEvents::finished};

} // namespace

// Numbers are taken from m_nextId in arrival order and only grow, so a tagged id names at most one
// window over this object's life.
void ToplevelEvents::added(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *system = static_cast<WaylandWindowSystem *>(data);
    auto *toplevel = new Toplevel;
    toplevel->owner = system;
    toplevel->handle = handle;
    toplevel->number = system->m_nextId++;
    system->m_toplevels.append(toplevel);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, toplevel);
}

WaylandWindowSystem::WaylandWindowSystem()
    : m_connection(std::make_unique<WaylandConnection>()), m_ownAppId(ownAppId())
{
}

// Handles are destroyed without waiting for closed; the final flush sends the destroy requests
// before the connection closes.
WaylandWindowSystem::~WaylandWindowSystem()
{
    for (Toplevel *toplevel : std::as_const(m_toplevels)) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
        delete toplevel;
    }
    if (m_manager)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_manager));
    if (m_seat)
        wl_seat_destroy(m_seat);
    m_connection->flush();
}

// The first round trip answers the bind with an added event for each existing window. The second
// delivers the title, app id, state and done events of those new handles. Failing either returns
// nullptr.
std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::connect()
{
    std::unique_ptr<WaylandWindowSystem> system(new WaylandWindowSystem);
    WaylandConnection &connection = *system->m_connection;
    if (!connection.open(kConnectMs))
        return nullptr;
    const WaylandConnection::Global *manager = connection.global("zwlr_foreign_toplevel_manager_v1");
    const WaylandConnection::Global *seat = connection.global("wl_seat");
    if (!manager || !seat)
        return nullptr;
    system->m_seat =
        static_cast<wl_seat *>(wl_registry_bind(connection.registry(), seat->name, &wl_seat_interface, 1));
    // The version is capped at 3, the highest this listener table covers, since parent is its last
    // slot.
    system->m_manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        wl_registry_bind(connection.registry(), manager->name, &zwlr_foreign_toplevel_manager_v1_interface,
                         qMin<quint32>(manager->version, 3)));
    zwlr_foreign_toplevel_manager_v1_add_listener(system->m_manager, &kManagerListener, system.get());
    // The windows there now, each with its first done.
    if (!connection.roundTrip(kConnectMs) || !connection.roundTrip(kConnectMs))
        return nullptr;
    connection.watch();
    return system;
}

// Applies the pending fields together. The list counts as changed on the first done or when the
// title changes; a change of app id alone calls nothing. The active callback fires only when this
// window becomes active, not when it stops being active.
void WaylandWindowSystem::onDone(Toplevel *toplevel)
{
    // Both flags are computed before the pending values overwrite the current ones.
    const bool activeChanged = toplevel->activated != toplevel->pendingActivated;
    const bool listChanged = !toplevel->announced || toplevel->title != toplevel->pendingTitle;
    toplevel->title = toplevel->pendingTitle;
    toplevel->appId = toplevel->pendingAppId;
    toplevel->activated = toplevel->pendingActivated;
    toplevel->minimized = toplevel->pendingMinimized;
    toplevel->announced = true;
    if (listChanged && m_onListChanged)
        m_onListChanged();
    if (activeChanged && toplevel->activated && m_onActiveChanged)
        m_onActiveChanged();
}

void WaylandWindowSystem::onClosed(Toplevel *toplevel)
{
    // Read before the delete; closing the active window also calls the active callback.
    const bool wasActive = toplevel->activated;
    m_toplevels.removeOne(toplevel);
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    delete toplevel;
    if (m_onListChanged)
        m_onListChanged();
    if (wasActive && m_onActiveChanged)
        m_onActiveChanged();
}

// A bounded round trip so that queries see the state up to now. Its result is ignored.
void WaylandWindowSystem::readPending()
{
    m_connection->roundTrip(kLookMs);
}

// When the toplevel looks like one of this program's windows, it prefers that window's Qt id; if
// several shown windows share the title, the first is taken. Otherwise it returns the tagged
// number.
WindowId WaylandWindowSystem::idOf(const Toplevel &toplevel) const
{
    if (toplevel.appId == m_ownAppId) {
        const QList<QWindow *> own = ownWindowsTitled(toplevel.title);
        if (!own.isEmpty())
            return own.first()->winId();
    }
    return kForeignTag | toplevel.number;
}

// The reverse of idOf. Zero names nothing, and a tagged id is matched by number. An untagged id
// must be the Qt id of a window of this program; it is then matched to the first toplevel with our
// app id and that window's title.
WaylandWindowSystem::Toplevel *WaylandWindowSystem::toplevelOf(WindowId window) const
{
    if (!window)
        return nullptr;
    if (window & kForeignTag) {
        for (Toplevel *toplevel : m_toplevels) {
            if ((kForeignTag | toplevel->number) == window)
                return toplevel;
        }
        return nullptr;
    }
    // A window of this program: the listed one with its title.
    for (QWindow *own : QGuiApplication::topLevelWindows()) {
        if (!own->handle() || own->winId() != window)
            continue;
        for (Toplevel *toplevel : m_toplevels) {
            if (toplevel->appId == m_ownAppId && toplevel->title == own->title())
                return toplevel;
        }
    }
    return nullptr;
}

WaylandWindowSystem::Toplevel *WaylandWindowSystem::activeToplevel() const
{
    // A broken connection knows nothing current: no window is named.
    if (m_connection->broken())
        return nullptr;
    for (Toplevel *toplevel : m_toplevels) {
        if (toplevel->announced && toplevel->activated)
            return toplevel;
    }
    return nullptr;
}

// Skips as many matching toplevels as this program shows windows with that title, then returns the
// next tagged id unless it equals excluding. Example: one own window titled T and two listed T
// toplevels of our app id; the first is skipped and the second's id is returned.
WindowId WaylandWindowSystem::findTopLevelWindow(const QString &title, WindowId excluding)
{
    readPending();
    // Windows of this program with that title are ours; any more of them
    // belong to another running copy.
    int ours = int(ownWindowsTitled(title).size());
    for (Toplevel *toplevel : std::as_const(m_toplevels)) {
        if (!toplevel->announced || toplevel->appId != m_ownAppId || toplevel->title != title)
            continue;
        if (ours > 0) {
            --ours;
            continue;
        }
        const WindowId id = kForeignTag | toplevel->number;
        if (id != excluding)
            return id;
    }
    return 0;
}

WindowId WaylandWindowSystem::foregroundWindow()
{
    readPending();
    const Toplevel *active = activeToplevel();
    return active ? idOf(*active) : 0;
}

QStringList WaylandWindowSystem::applicationOf(WindowId window)
{
    const Toplevel *toplevel = toplevelOf(window);
    // An empty app id yields an empty list rather than a list holding one empty name.
    return toplevel && !toplevel->appId.isEmpty() ? QStringList{toplevel->appId} : QStringList();
}

QString WaylandWindowSystem::activeApplicationId()
{
    readPending();
    const Toplevel *active = activeToplevel();
    return active ? active->appId : QString();
}

// A single deadline of kActivateMs covers both waiting for the window to be listed and waiting for
// it to become active.
bool WaylandWindowSystem::showNormalAndActivate(WindowId window)
{
    readPending();
    const QDeadlineTimer deadline(kActivateMs);
    Toplevel *toplevel = toplevelOf(window);
    // A window of this program that was just shown is listed once it is
    // drawn, which needs the program's own events handled meanwhile.
    while (!toplevel && !(window & kForeignTag) && !deadline.hasExpired() && !m_connection->broken()) {
        QEventLoop pause;
        QTimer::singleShot(kShowPollMs, &pause, &QEventLoop::quit);
        // User input stays unprocessed during the pause, while other events, such as those that
        // draw the new window, are handled.
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        toplevel = toplevelOf(window);
    }
    if (!toplevel)
        return false;
    // The number is kept rather than the pointer, because dispatching below may close and delete
    // this toplevel.
    const quint64 number = toplevel->number;
    // A minimized window is restored first; both requests go out in the same flush.
    if (toplevel->minimized)
        zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel->handle);
    zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, m_seat);
    m_connection->flush();
    while (!m_connection->broken()) {
        const Toplevel *active = activeToplevel();
        if (active && active->number == number)
            return true;
        if (deadline.hasExpired())
            return false;
        // Each wait is at most kLookMs and never runs past the deadline; the events dispatched
        // here update activated through onDone.
        m_connection->dispatchWithin(int(qMin<qint64>(kLookMs, deadline.remainingTime())));
    }
    return false;
}

// Only stores the callbacks, and always succeeds. Events already flow since connect called watch,
// and onDone and onClosed skip empty callbacks.
bool WaylandWindowSystem::watchWindows(std::function<void()> onActiveChanged, std::function<void()> onListChanged)
{
    m_onActiveChanged = std::move(onActiveChanged);
    m_onListChanged = std::move(onListChanged);
    return true;
}

} // namespace rovan
