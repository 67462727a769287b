#include "SelectionOwner.h"

#include "XcbAtoms.h"
#include "XcbReply.h"
#include "platform/ClipMimeData.h"

namespace rovan {

namespace {

// A transfer whose requestor stops taking pieces is given up after this.
constexpr int kTransferIdleMs = 10000;
// Larger data goes out in pieces of at most this size.
constexpr qsizetype kMaxPieceBytes = 256 * 1024;
// The server answers a change on our own window at once; this bounds the
// wait for it all the same.
constexpr int kServerTimeMs = 5000;

quint8 eventType(const xcb_generic_event_t *event)
{
    return event->response_type & 0x7f;
}

// The names text is offered under, besides the clip's own text/plain.
const QByteArray kUtf8TextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT"};

bool isUtf8TextTarget(const QByteArray &name)
{
    return std::find(std::begin(kUtf8TextTargets), std::end(kUtf8TextTargets), name) !=
           std::end(kUtf8TextTargets);
}

} // namespace

SelectionOwner::SelectionOwner(quint32 readerWindow) : m_readerWindow(readerWindow)
{}

SelectionOwner::~SelectionOwner() = default;

bool SelectionOwner::open()
{
    if (!m_connection.open())
        return false;
    xcb_connection_t *c = m_connection.get();
    m_atoms.setConnection(c);
    m_window = createInputWindow(c, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const qsizetype maximum = qsizetype(xcb_get_maximum_request_length(c)) * 4;
    m_pieceSize = qMin(kMaxPieceBytes, maximum - 1024);
    xcb_flush(c);
    m_connection.setHandler([this](xcb_generic_event_t *event) { handleEvent(event); },
                            [this] { dropIdleTransfers(); });
    m_connection.watch();
    return true;
}

xcb_timestamp_t SelectionOwner::serverTime()
{
    // The time of a property change on our own window: a real timestamp to
    // take the selections with.
    const xcb_atom_t property = atom("ROVAN_OWNER_TIME");
    xcb_change_property(m_connection.get(), XCB_PROP_MODE_APPEND, m_window, property, XCB_ATOM_STRING, 8, 0,
                        "");
    // Events that come meanwhile are handled as usual, in order. The user
    // interface waits for this: a server that never answers costs it a
    // bounded time, and the selections are then taken at the current time.
    const XcbEvent notify = m_connection.waitFor(
        [&](xcb_generic_event_t *event) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            return eventType(event) == XCB_PROPERTY_NOTIFY && notify->window == m_window &&
                   notify->atom == property;
        },
        QDeadlineTimer(kServerTimeMs));
    return notify ? reinterpret_cast<const xcb_property_notify_event_t *>(notify.get())->time
                  : xcb_timestamp_t(XCB_CURRENT_TIME);
}

void SelectionOwner::swapServed(Served &other)
{
    std::swap(m_content, other.content);
    std::swap(m_cache, other.cache);
    std::swap(m_ownedSince, other.since);
}

void SelectionOwner::serve(const QList<ClipboardFormat> &formats, bool alsoPrimary, quint64 content)
{
    // The server's time comes first: a notice that the current ownership
    // ended, handled during the wait, still concerns the content served so far.
    const xcb_timestamp_t since = serverTime();
    if (m_content)
        swapServed(m_previous);
    m_content = std::make_unique<ClipMimeData>(formats);
    m_cache.clear();
    m_owned.clear();
    m_takenBy.clear();
    m_ownedSince = since;
    m_contentNumber = content;
    QList<xcb_atom_t> selections{atom("CLIPBOARD")};
    if (alsoPrimary)
        selections.append(XCB_ATOM_PRIMARY);
    for (xcb_atom_t selection : selections) {
        const xcb_void_cookie_t taken =
            xcb_set_selection_owner(m_connection.get(), m_window, selection, m_ownedSince);
        XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection.get(), xcb_get_selection_owner(m_connection.get(), selection), nullptr));
        if (owner && owner->owner == m_window) {
            m_owned.append(selection);
            m_takenBy.insert(selection, taken.sequence);
        }
    }
    xcb_flush(m_connection.get());
}

bool SelectionOwner::endsOwnership(const xcb_selection_clear_event_t &clear) const
{
    // A clear carries the time the other client took the selection at. One
    // from before our latest take-over (read only now, among the replies of
    // the take-over) ends an ownership already replaced; within the same
    // millisecond the order of requests tells. Without a server time every
    // clear counts.
    if (m_ownedSince == XCB_CURRENT_TIME)
        return true;
    const qint32 age = qint32(clear.time - m_ownedSince); // the server's clock wraps
    if (age != 0)
        return age > 0;
    const unsigned sequence = reinterpret_cast<const xcb_generic_event_t &>(clear).full_sequence;
    return qint32(sequence - m_takenBy.value(clear.selection)) >= 0;
}

bool SelectionOwner::servesContent() const
{
    return m_content && !m_owned.isEmpty();
}

QList<xcb_atom_t> SelectionOwner::offeredTargets()
{
    QList<xcb_atom_t> targets{atom("TARGETS"), atom("TIMESTAMP")};
    for (const QString &name : m_content->formats()) {
        if (name == QLatin1String("text/plain")) {
            for (const QByteArray &text : kUtf8TextTargets)
                targets.append(atom(text));
            targets.append(XCB_ATOM_STRING);
        } else {
            targets.append(atom(name.toUtf8()));
        }
    }
    return targets;
}

QByteArray SelectionOwner::dataFor(xcb_atom_t target)
{
    if (const auto found = m_cache.constFind(target); found != m_cache.constEnd())
        return *found;
    const QByteArray name = atomName(target);
    QByteArray data;
    if (m_content->hasFormat(QStringLiteral("text/plain")) &&
        (isUtf8TextTarget(name) || target == XCB_ATOM_STRING)) {
        data = m_content->data(QStringLiteral("text/plain"));
        if (target == XCB_ATOM_STRING)
            data = QString::fromUtf8(data).toLatin1();
    } else if (!name.isEmpty() && m_content->hasFormat(QString::fromUtf8(name))) {
        data = m_content->data(QString::fromUtf8(name));
    }
    // Pictures are encoded once, however often they are asked for.
    m_cache.insert(target, data);
    return data;
}

bool SelectionOwner::store(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target)
{
    if (target == atom("TARGETS")) {
        const QList<xcb_atom_t> targets = offeredTargets();
        xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            quint32(targets.size()), targets.constData());
        return true;
    }
    if (target == atom("TIMESTAMP")) {
        xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER,
                            32, 1, &m_ownedSince);
        return true;
    }
    if (!offeredTargets().contains(target))
        return false;
    const QByteArray data = dataFor(target);
    const QByteArray name = atomName(target);
    const xcb_atom_t type = isUtf8TextTarget(name) ? atom("UTF8_STRING") : target;
    if (data.size() <= m_pieceSize) {
        xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                            quint32(data.size()), data.constData());
        return true;
    }
    // Too large for one request: announced with INCR, then sent piece by
    // piece as the requestor deletes each one.
    const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection.get(), requestor, XCB_CW_EVENT_MASK, &events);
    const quint32 size = quint32(qMin<qsizetype>(data.size(), UINT32_MAX));
    xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, requestor, property, atom("INCR"), 32, 1,
                        &size);
    m_transfers.append({requestor, property, type, data, 0, QDeadlineTimer(kTransferIdleMs)});
    return true;
}

void SelectionOwner::answer(const xcb_selection_request_event_t &request)
{
    // Obsolete clients name no property: the target stands in for it.
    const xcb_atom_t property = request.property ? request.property : request.target;
    // Asked about the content before the current one (a paste that asks
    // late, with the time of its key): answered from that one. Asked about
    // anything earlier, or a selection we no longer hold: refused.
    const bool owned = m_content && m_owned.contains(request.selection);
    const bool current = owned && (request.time == XCB_CURRENT_TIME || request.time >= m_ownedSince);
    const bool previous = owned && !current && m_previous.content && request.time >= m_previous.since;
    // Only a question about the current content counts for it.
    if (current && request.requestor != m_readerWindow)
        emit requested(m_contentNumber);
    if (previous)
        swapServed(m_previous);
    const bool stored = (current || previous) && store(request.requestor, property, request.target);
    if (previous)
        swapServed(m_previous);
    if (stored && current && request.requestor != m_readerWindow && request.target != atom("TARGETS") &&
        request.target != atom("TIMESTAMP"))
        emit dataRequested(m_contentNumber);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = stored ? property : XCB_NONE;
    xcb_send_event(m_connection.get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
}

void SelectionOwner::continueTransfer(const xcb_property_notify_event_t &notify)
{
    if (notify.state != XCB_PROPERTY_DELETE)
        return;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        Transfer &transfer = m_transfers[i];
        if (transfer.requestor != notify.window || transfer.property != notify.atom)
            continue;
        const QByteArray piece = transfer.data.mid(transfer.sent, m_pieceSize);
        xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            transfer.type, 8, quint32(piece.size()), piece.constData());
        transfer.sent += piece.size();
        transfer.deadline.setRemainingTime(kTransferIdleMs);
        // The empty piece ends the transfer.
        if (piece.isEmpty()) {
            const quint32 none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(m_connection.get(), transfer.requestor, XCB_CW_EVENT_MASK, &none);
            m_transfers.removeAt(i);
        }
        return;
    }
}

void SelectionOwner::dropIdleTransfers()
{
    m_transfers.removeIf([](const Transfer &transfer) { return transfer.deadline.hasExpired(); });
}

void SelectionOwner::handleEvent(xcb_generic_event_t *event)
{
    switch (eventType(event)) {
    case XCB_SELECTION_REQUEST: answer(*reinterpret_cast<xcb_selection_request_event_t *>(event)); break;
    case XCB_SELECTION_CLEAR: {
        // Another application copied: its content replaces ours.
        const auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(event);
        if (!endsOwnership(*clear))
            break;
        m_owned.removeAll(clear->selection);
        if (m_owned.isEmpty()) {
            m_content.reset();
            m_cache.clear();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        continueTransfer(*reinterpret_cast<xcb_property_notify_event_t *>(event));
        break;
    default: break;
    }
}

} // namespace rovan
