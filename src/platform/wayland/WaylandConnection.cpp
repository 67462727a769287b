/*
 * Owns one client connection to the compositor. Connecting creates the registry, whose listener
 * keeps the list of announced globals current and signals each removal. Events are read in one of
 * two ways: roundTrip and dispatchWithin poll the display socket against a deadline, while watch()
 * installs a socket notifier that calls readEvents from the event loop. whenAnswered queues a sync
 * callback whose completion is posted back to the event loop. Any failed read, dispatch or flush
 * goes through fail(), which marks the connection broken once, disables the notifier and emits
 * lost; later calls then return early.
 */
#include "WaylandConnection.h"
#include "WaylandGlobals.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <cerrno>
#include <poll.h>

namespace rovan {

// Friend of WaylandConnection, so the C listener callbacks can reach its private globals and
// pending list through the data pointer they are handed.
struct WaylandConnectionListeners {
    static void global(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version)
    {
        static_cast<WaylandConnection *>(data)->m_globals.append({name, QString::fromUtf8(interface), version});
    }
    static void globalRemove(void *data, wl_registry *, uint32_t name)
    {
        auto *connection = static_cast<WaylandConnection *>(data);
        // The global leaves the list before globalRemoved is emitted, so a slot that looks it up
        // by interface no longer finds it.
        connection->m_globals.removeIf([name](const WaylandConnection::Global &global) { return global.name == name; });
        emit connection->globalRemoved(name);
    }
    static constexpr wl_registry_listener registry = {global, globalRemove};

    static void answered(void *data, wl_callback *callback, uint32_t)
    {
        // The Pending leaves m_pending before it is deleted, so the destructor never destroys this
        // callback a second time.
        auto *pending = static_cast<WaylandConnection::Pending *>(data);
        pending->connection->m_pending.removeOne(pending);
        wl_callback_destroy(callback);
        // Run from the event loop, not inside the dispatch: done may end
        // this connection.
        QMetaObject::invokeMethod(pending->connection, std::move(pending->done), Qt::QueuedConnection);
        // done was moved into the queued call above, so deleting the Pending here does not lose
        // it.
        delete pending;
    }
    static constexpr wl_callback_listener answer = {answered};
};

namespace {

// Listener for roundTrip's sync: data points at that call's local done flag.
void onSyncDone(void *data, wl_callback *, uint32_t)
{
    *static_cast<bool *>(data) = true;
}

const wl_callback_listener kSyncListener = {onSyncDone};

} // namespace

WaylandConnection::WaylandConnection() = default;

WaylandConnection::~WaylandConnection()
{
    // The notifier goes first, so it stops watching the descriptor that wl_display_disconnect
    // closes. Callbacks still pending are destroyed, and their done never runs.
    m_notifier.reset();
    for (Pending *pending : std::as_const(m_pending)) {
        wl_callback_destroy(pending->callback);
        delete pending;
    }
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

bool WaylandConnection::open(int boundMs)
{
    // Both steps must succeed: the round trip is what fills m_globals, since the registry's global
    // events come only in answer to the get_registry request.
    return connectToCompositor() && roundTrip(boundMs);
}

bool WaylandConnection::connectToCompositor()
{
    // With nullptr, libwayland chooses the compositor from the environment (WAYLAND_DISPLAY). On
    // failure m_display stays null, and the destructor skips it.
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return false;
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &WaylandConnectionListeners::registry, this);
    return true;
}

// A linear search by interface name, where the first match wins. The returned pointer is valid
// only until m_globals next changes.
const WaylandConnection::Global *WaylandConnection::global(const char *interface) const
{
    for (const Global &global : m_globals) {
        if (global.interface == QLatin1String(interface))
            return &global;
    }
    return nullptr;
}

// Sends a wl_display.sync and pumps the socket until its done event sets the local flag, the
// deadline passes or the connection breaks. Since the compositor answers in order, done means the
// events for every earlier request have been dispatched.
bool WaylandConnection::roundTrip(int boundMs)
{
    if (m_broken)
        return false;
    bool done = false;
    wl_callback *callback = wl_display_sync(m_display);
    wl_callback_add_listener(callback, &kSyncListener, &done);
    const QDeadlineTimer deadline(boundMs);
    const int fd = wl_display_get_fd(m_display);
    while (!done && !m_broken) {
        // Events already read (by an earlier call) are handled first.
        while (wl_display_prepare_read(m_display) != 0) {
            if (wl_display_dispatch_pending(m_display) < 0)
                break;
        }
        if (done)
            break;
        // EAGAIN only means the socket buffer is full. Any other error abandons the prepared read
        // and returns false without marking the connection broken.
        if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(m_display);
            break;
        }
        pollfd ready{fd, POLLIN, 0};
        // remainingTime is -1 for a negative (unbounded) boundMs, and poll also takes -1 as no
        // limit. A value of 0 means the deadline has passed.
        const int remaining = int(deadline.remainingTime());
        // A timeout cancels the prepared read and leaves the connection usable; the caller only
        // sees false.
        if (remaining == 0 || poll(&ready, 1, remaining) <= 0) {
            wl_display_cancel_read(m_display);
            break;
        }
        if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
            fail();
    }
    // A late answer finds no listener: the callback is gone.
    wl_callback_destroy(callback);
    // A protocol error posted by the compositor is caught here even when no read failed, so the
    // caller sees a broken connection.
    if (wl_display_get_error(m_display) != 0)
        fail();
    return done && !m_broken;
}

// Makes one bounded wait: it dispatches queued events, flushes, then polls for at most boundMs. A
// timeout still returns true, because only a broken connection counts as failure.
bool WaylandConnection::dispatchWithin(int boundMs)
{
    if (m_broken)
        return false;
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) {
            fail();
            return false;
        }
    }
    flush();
    pollfd ready{wl_display_get_fd(m_display), POLLIN, 0};
    // qMax turns a negative bound into 0, so unlike roundTrip this never waits without limit.
    if (poll(&ready, 1, qMax(0, boundMs)) <= 0) {
        wl_display_cancel_read(m_display);
        return true;
    }
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
        fail();
    return !m_broken;
}

// Does nothing on a repeated call or a broken connection, so only one notifier ever exists. The
// flush sends requests queued before watching began, because the notifier reacts only to incoming
// data.
void WaylandConnection::watch()
{
    if (m_notifier || m_broken)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WaylandConnection::readEvents);
    flush();
}

void WaylandConnection::whenAnswered(std::function<void()> done)
{
    if (m_broken)
        return;
    // The Pending holds the callback and done until answered deletes it, or until the destructor
    // does if the connection goes first. On a broken connection done is dropped unrun.
    auto *pending = new Pending{this, wl_display_sync(m_display), std::move(done)};
    wl_callback_add_listener(pending->callback, &WaylandConnectionListeners::answer, pending);
    m_pending.append(pending);
    flush();
}

// EPIPE is let through here as well, so only other errors mark the connection broken from a flush.
void WaylandConnection::flush()
{
    // A full socket (EAGAIN) keeps the requests queued; the next flush sends them.
    if (!m_broken && wl_display_flush(m_display) < 0 && errno != EAGAIN && errno != EPIPE)
        fail();
}

// Slot of the socket notifier. It drains the queue until prepare_read succeeds, then reads and
// dispatches, which is the order libwayland requires. The final flush sends requests that the
// dispatched handlers queued.
void WaylandConnection::readEvents()
{
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) {
            fail();
            return;
        }
    }
    // The socket is readable: this reads what is there without waiting.
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0) {
        fail();
        return;
    }
    flush();
}

// Reports the loss only once. Disabling the notifier stops readEvents from being called again on a
// dead socket, which keeps polling as readable.
void WaylandConnection::fail()
{
    if (m_broken)
        return;
    m_broken = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    emit lost();
}

// The connection lives only for this call; its destructor disconnects after the names have been
// copied out.
std::optional<QStringList> waylandGlobals(int boundMs)
{
    WaylandConnection connection;
    if (!connection.open(boundMs))
        return std::nullopt;
    QStringList names;
    for (const WaylandConnection::Global &global : connection.globals())
        names.append(global.interface);
    return names;
}

} // namespace rovan
