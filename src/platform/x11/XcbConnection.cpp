/*
 * Wraps one XCB connection whose events all reach one handler. The events come either from the Qt
 * event loop (watch() then drain()) or from a caller's own wait (waitForEvent(), waitFor()).
 * hasQueuedEvent() takes one event out of XCB's queue into m_peeked, which is the only way to test
 * that queue. pollEvent() hands that event out before any other, so the order is kept. open()
 * closes first, so a connection may be reopened.
 */
#include "XcbConnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <poll.h>

namespace rovan {

namespace {
// A wait that may be stopped asks whether it is at least this often.
constexpr int kStopCheckMs = 100;
} // namespace

XcbConnection::XcbConnection() = default;

XcbConnection::~XcbConnection()
{
    close();
}

bool XcbConnection::open()
{
    // Any earlier connection, with its notifier and peeked event, is released before the new one
    // is made.
    close();
    m_connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(m_connection))
        return true;
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    return false;
}

void XcbConnection::close()
{
    // The notifier goes before xcb_disconnect closes the socket it watches.
    m_notifier.reset();
    m_peeked.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

xcb_window_t XcbConnection::root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

bool XcbConnection::hasError() const
{
    return !m_connection || xcb_connection_has_error(m_connection);
}

void XcbConnection::setHandler(Handler handler, std::function<void()> burstDone)
{
    m_handler = std::move(handler);
    m_burstDone = std::move(burstDone);
}

void XcbConnection::watch()
{
    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
    // The notifier's own lifetime bounds this connection too.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_notifier.get(),
                         [this] { drainQueued(); });
}

bool XcbConnection::hasQueuedEvent()
{
    if (!m_peeked && m_connection)
        m_peeked.reset(xcb_poll_for_queued_event(m_connection));
    return bool(m_peeked);
}

void XcbConnection::drainQueued()
{
    // Only what XCB holds already: whatever is on the socket wakes the
    // notifier by itself.
    if (hasQueuedEvent())
        drain();
}

XcbEvent XcbConnection::pollEvent()
{
    if (m_peeked)
        return std::move(m_peeked);
    return XcbEvent(m_connection ? xcb_poll_for_event(m_connection) : nullptr);
}

void XcbConnection::drain()
{
    while (XcbEvent event = pollEvent()) {
        if (m_handler)
            m_handler(event.get());
    }
    // m_burstDone runs after every drain, even one that found no event.
    if (m_burstDone)
        m_burstDone();
    // m_connection is checked again because the handler or m_burstDone may have closed it.
    if (!m_connection)
        return;
    xcb_flush(m_connection);
    // A broken connection's socket reads as ready for ever.
    if (m_notifier && xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

bool XcbConnection::waitForEvent(int timeoutMs, pollfd *also)
{
    xcb_flush(m_connection);
    const bool queued = hasQueuedEvent();
    pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {-1, 0, 0}};
    if (also)
        fds[1] = *also;
    // With an event already peeked, the poll timeout is 0: the socket and `also` are still
    // sampled, but the call never sleeps. For example, timeoutMs 5000 with one event queued
    // returns true at once.
    poll(fds, also ? 2 : 1, queued ? 0 : timeoutMs);
    if (also)
        also->revents = fds[1].revents;
    // Any revents on the socket counts, including POLLERR or POLLHUP.
    return queued || fds[0].revents != 0;
}

XcbEvent XcbConnection::waitFor(const EventMatch &match, const QDeadlineTimer &deadline,
                                const std::function<bool()> &stopped)
{
    xcb_flush(m_connection);
    while (true) {
        // Events that do not match still go to the handler in order, so nothing is lost while
        // waiting.
        while (XcbEvent event = pollEvent()) {
            if (match(event.get()))
                return event;
            if (m_handler)
                m_handler(event.get());
        }
        if (hasError() || deadline.hasExpired() || (stopped && stopped()))
            return {};
        const qint64 left = deadline.remainingTime();
        // The wait is sliced to at most kStopCheckMs so that `stopped` keeps being asked. For
        // example, 250 ms left waits 100, about 100, then about 50. A deadline without limit
        // reports a negative remaining time and waits 100 ms each round.
        waitForEvent(left < 0 ? kStopCheckMs : int(qMin<qint64>(left, kStopCheckMs)));
    }
}

} // namespace rovan
