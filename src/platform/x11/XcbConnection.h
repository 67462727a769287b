#pragma once

#include <QDeadlineTimer>

#include <functional>
#include <memory>

// XCB (unlike Xlib) defines no macros that clash with Qt; this header is
// included only by the X11 implementation.
#include <xcb/xcb.h>

#include "XcbReply.h"

class QSocketNotifier;
struct pollfd;

namespace rovan {

using XcbEvent = XcbReply<xcb_generic_event_t>;

// An X connection of this program's own whose events all reach one handler.
// Waiting for a reply (or a checked request, or one event) makes XCB read
// whatever the server sent before it and queue the events among it; the
// socket then holds nothing more, so a notifier on it stays silent while
// those events wait. The connection therefore looks into XCB's queue each
// time its thread's event loop is about to sleep (watch()), and waitForEvent()
// does not sleep while an event is queued: a round trip anywhere on the
// connection never leaves an event waiting for unrelated traffic.
class XcbConnection
{
public:
    using Handler = std::function<void(xcb_generic_event_t *event)>;
    using EventMatch = std::function<bool(xcb_generic_event_t *event)>;

    XcbConnection();
    ~XcbConnection();
    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    // Connects to the display DISPLAY names; false (and closed) when that fails.
    bool open();
    // Disconnects; call on the thread that watches the connection.
    void close();
    xcb_connection_t *get() const { return m_connection; }
    xcb_window_t root() const;
    bool hasError() const;

    // Every event goes to the handler; the end of a burst (one drain) to the
    // other, which may be empty.
    void setHandler(Handler handler, std::function<void()> burstDone = {});
    // Has the calling thread's event loop drain the connection whenever the
    // socket has data and whenever it is about to sleep with events queued.
    void watch();
    // Hands every event queued or waiting on the socket to the handler, in
    // order, then flushes. A broken connection stops being watched.
    void drain();
    // The next event, queued or on the socket; null when there is none.
    XcbEvent pollEvent();

    // For a connection serviced by a loop of its own: waits at most
    // timeoutMs (negative: without limit) until an event may be there or
    // `also` (when given) has input. Does not sleep while an event is queued.
    // False when the time ran out with no event queued or on the socket.
    bool waitForEvent(int timeoutMs, pollfd *also = nullptr);
    // Waits until the deadline for an event the match accepts and gives it;
    // every other event meanwhile goes to the handler, in order. Null when
    // the deadline passes, the connection breaks or `stopped` says so (asked
    // at least every 100 ms).
    XcbEvent waitFor(const EventMatch &match, const QDeadlineTimer &deadline,
                     const std::function<bool()> &stopped = {});

private:
    bool hasQueuedEvent();
    void drainQueued();

    xcb_connection_t *m_connection = nullptr;
    Handler m_handler;
    std::function<void()> m_burstDone;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // An event taken from XCB's queue only to learn that one was there; it
    // comes out first.
    XcbEvent m_peeked;
};

} // namespace rovan
