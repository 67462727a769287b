#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct wl_callback;
struct wl_display;
struct wl_registry;
class QSocketNotifier;

namespace rovan {

// One connection of our own to the compositor (not Qt's), with the globals
// it announced. Its events are read on the thread that calls watch(),
// through a socket notifier: nothing here ever blocks without a bound.
class WaylandConnection : public QObject
{
    Q_OBJECT
public:
    struct Global {
        quint32 name;
        QString interface;
        quint32 version;
    };

    WaylandConnection();
    ~WaylandConnection() override;

    // Connects to WAYLAND_DISPLAY and collects the globals, waiting at most
    // boundMs for the compositor.
    bool open(int boundMs);
    // Connects to WAYLAND_DISPLAY and asks for the globals without waiting:
    // they are known once the compositor has answered (whenAnswered).
    bool connectToCompositor();
    wl_display *display() const { return m_display; }
    wl_registry *registry() const { return m_registry; }
    const QList<Global> &globals() const { return m_globals; }
    const Global *global(const char *interface) const;

    // Sends what is queued and waits until the compositor has answered all
    // of it (its events dispatched), at most boundMs. False on timeout or a
    // broken connection.
    bool roundTrip(int boundMs);
    // Waits at most boundMs for events and dispatches what came. False when
    // the connection broke.
    bool dispatchWithin(int boundMs);
    // Dispatches events as they arrive, from this thread's event loop.
    void watch();
    // Calls done from the event loop once the compositor has answered
    // everything sent so far (needs watch()); never when the connection
    // breaks first.
    void whenAnswered(std::function<void()> done);
    // Sends queued requests now.
    void flush();
    // The compositor went away or ended the connection for a protocol error.
    bool broken() const { return m_broken; }

signals:
    // The connection broke; nothing more will come.
    void lost();
    // The compositor withdrew a global (already gone from globals()).
    void globalRemoved(quint32 name);

private:
    void readEvents();
    void fail();
    struct Pending {
        WaylandConnection *connection;
        wl_callback *callback;
        std::function<void()> done;
    };
    friend struct WaylandConnectionListeners;

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    QList<Global> m_globals;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<Pending *> m_pending;
    bool m_broken = false;
};

} // namespace rovan
