#include "SelectionReader.h"

#include "XcbAtoms.h"
#include "XcbReply.h"
#include "platform/ApplicationMatch.h"
#include "platform/ClipboardMapping.h"

#include <xcb/xfixes.h>

namespace rovan {

namespace {

// An owner gets this long to answer one request...
constexpr int kRequestMs = 1000;
// ...and all requests of one read this long, extended while data keeps coming
// in (a large transfer in pieces) up to the hard limit.
constexpr int kReadMs = 5000;
constexpr int kTransferLimitMs = 60000;
// Contents read ahead wait at most this many, and this much data, for
// capture; past that a change is read only when capture asks for it. (The
// bound is looked at before a read, so the last content read may take the
// data up to twice as much.)
constexpr qsizetype kQueueLimit = 4096;
// Reads of contents replaced while they were read, in a row, before the
// reader waits for the next change.
constexpr int kMaxRereads = 5;
constexpr qint64 kQueueBytes = kClipBudgetBytes;

qint64 contentBytes(const ClipboardContent &content)
{
    qint64 bytes = 0;
    for (const ClipboardFormat &record : content.formats)
        bytes += record.data.size();
    return bytes;
}

quint8 eventType(xcb_generic_event_t *event)
{
    return event->response_type & 0x7f;
}

} // namespace

SelectionReader::SelectionReader(FormatRegistry &registry, QByteArray selection, bool textOnly)
    : m_registry(registry), m_selectionName(std::move(selection)), m_textOnly(textOnly)
{}

SelectionReader::~SelectionReader() = default;

bool SelectionReader::open()
{
    if (!m_connection.open())
        return false;
    xcb_connection_t *c = m_connection.get();
    m_atoms.setConnection(c);
    m_window = createInputWindow(c, XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_selection = atom(m_selectionName);
    m_property = atom("ROVAN_SELECTION");
    m_incr = atom("INCR");
    m_activeWindowAtom = atom("_NET_ACTIVE_WINDOW");

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        m_xfixesEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        xcb_xfixes_select_selection_input(c, m_window, m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    // A change between the selection of its events and this answer comes as
    // an event queued with the answer: the connection hands it on.
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    setKey(owner ? owner->owner : 0, 0);
    xcb_flush(c);

    m_connection.setHandler([this](xcb_generic_event_t *event) { handleEvent(event); });
    m_connection.watch();
    return true;
}

ClipboardKey SelectionReader::currentKey() const
{
    QMutexLocker lock(&m_keyMutex);
    return m_key;
}

void SelectionReader::setKey(quint64 owner, quint64 timestamp)
{
    QMutexLocker lock(&m_keyMutex);
    // An owner may take the clipboard anew within the same millisecond: the
    // change count tells such contents apart.
    m_key = {owner, timestamp, m_key.change + 1};
}

void SelectionReader::handleEvent(xcb_generic_event_t *event)
{
    if (m_xfixesEvent && eventType(event) == m_xfixesEvent) {
        const auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection == m_selection) {
            setKey(notify->owner, notify->selection_timestamp);
            rememberOwnerIdentities(notify->owner);
            emit changed();
            // Read from the event loop, not from inside a read's wait: the
            // read under way reads the newest content next by itself.
            if (m_readAhead && !m_readAheadPosted) {
                m_readAheadPosted = true;
                QMetaObject::invokeMethod(this, &SelectionReader::readAhead, Qt::QueuedConnection);
            }
        }
    }
}

void SelectionReader::setReadAhead(bool on)
{
    // Under the queue's lock: a read under way when it is switched off
    // adds nothing afterwards.
    QMutexLocker lock(&m_queueMutex);
    m_readAhead = on;
    if (!on) {
        m_queue.clear();
        m_queuedBytes = 0;
    }
}

bool SelectionReader::hasQueued() const
{
    QMutexLocker lock(&m_queueMutex);
    return !m_queue.isEmpty();
}

std::optional<ClipboardContent> SelectionReader::takeQueued()
{
    QMutexLocker lock(&m_queueMutex);
    if (m_queue.isEmpty())
        return std::nullopt;
    ClipboardContent content = m_queue.takeFirst();
    m_queuedBytes -= contentBytes(content);
    return content;
}

void SelectionReader::dropQueued()
{
    QMutexLocker lock(&m_queueMutex);
    m_queue.clear();
    m_queuedBytes = 0;
}

void SelectionReader::readAhead()
{
    m_readAheadPosted = false;
    // An owner that changes faster than it is read is given up after a few
    // tries; its next change comes round again.
    int rereads = 0;
    while (m_readAhead && !m_stopping) {
        m_connection.drain();
        const ClipboardKey key = currentKey();
        if (key.owner == 0 || key == m_lastQueued)
            return;
        {
            QMutexLocker lock(&m_queueMutex);
            if (m_queue.size() >= kQueueLimit || m_queuedBytes >= kQueueBytes)
                return;
        }
        ClipboardContent content = readContent();
        // Partly the next content's answers: the newest is read next.
        if (content.superseded) {
            if (++rereads >= kMaxRereads)
                return;
            continue;
        }
        rereads = 0;
        m_lastQueued = content.key;
        {
            QMutexLocker lock(&m_queueMutex);
            if (!m_readAhead)
                return;
            m_queuedBytes += contentBytes(content);
            m_queue.append(std::move(content));
        }
        emit changed();
    }
}

void SelectionReader::setExcludedApplications(const QStringList &names)
{
    QMutexLocker lock(&m_excludedMutex);
    m_excluded = names;
}

QStringList SelectionReader::windowClass(quint32 window)
{
    xcb_connection_t *c = m_connection.get();
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply || reply->format != 8)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    QStringList names;
    for (const QByteArray &part : value.split('\0')) {
        if (!part.isEmpty())
            names.append(QString::fromLocal8Bit(part));
    }
    return names;
}

QStringList SelectionReader::ownerIdentities(quint32 owner)
{
    const QStringList own = windowClass(owner);
    if (!own.isEmpty())
        return own;
    xcb_connection_t *c = m_connection.get();
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_connection.root(), m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return {};
    return windowClass(*static_cast<const quint32 *>(xcb_get_property_value(reply.get())));
}

bool SelectionReader::pointerButtonHeld()
{
    xcb_connection_t *c = m_connection.get();
    XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr));
    constexpr quint16 buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return reply && (reply->mask & buttons) != 0;
}

QStringList SelectionReader::excludedNames() const
{
    QMutexLocker lock(&m_excludedMutex);
    return m_excluded;
}

void SelectionReader::rememberOwnerIdentities(quint32 owner)
{
    // Taken when the change comes: the window in front then is the one the
    // copy or selection was made in, not whatever is in front when it is read.
    m_identitiesKey = currentKey();
    m_ownerIdentities = excludedNames().isEmpty() ? QStringList() : ownerIdentities(owner);
}

bool SelectionReader::excludedOwner(const ClipboardKey &key)
{
    const QStringList names = excludedNames();
    if (names.isEmpty())
        return false;
    const QStringList identities =
        key == m_identitiesKey ? m_ownerIdentities : ownerIdentities(quint32(key.owner));
    return namesApplication(names, identities);
}

bool SelectionReader::waitFor(const XcbConnection::EventMatch &match, const QDeadlineTimer &deadline)
{
    return bool(m_connection.waitFor(match, deadline, [this] { return m_stopping.load(); }));
}

XcbReply<xcb_get_property_reply_t> SelectionReader::takeProperty()
{
    // Read and delete in one request; deleting asks an INCR owner for more.
    return XcbReply<xcb_get_property_reply_t>(
        xcb_get_property_reply(m_connection.get(),
                               xcb_get_property(m_connection.get(), 1, m_window, m_property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
}

std::optional<QByteArray> SelectionReader::fetch(const QByteArray &target, quint32 time,
                                                 QDeadlineTimer &overall)
{
    const quint32 targetAtom = atom(target);
    xcb_delete_property(m_connection.get(), m_window, m_property);
    // Asked at the time of the change being read: once another owner has
    // taken the clipboard the server refuses, so two contents never mix.
    xcb_convert_selection(m_connection.get(), m_window, m_selection, targetAtom, m_property, time);
    bool refused = false;
    const QDeadlineTimer requestDeadline(qMin<qint64>(kRequestMs, overall.remainingTime()));
    const bool answered = waitFor(
        [&](xcb_generic_event_t *event) {
            if (eventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            if (notify->requestor != m_window || notify->selection != m_selection ||
                notify->target != targetAtom)
                return false;
            refused = notify->property == XCB_NONE;
            return true;
        },
        requestDeadline);
    // Events come in the order the server made them: an answer seen before
    // the next change of owner was made for the content being read, even if
    // the change comes a moment later. An answer, refusal or silence after
    // it may belong to the next content.
    if (!(currentKey() == m_readKey))
        m_answeredLate = true;
    if (!answered || refused)
        return std::nullopt;

    XcbReply<xcb_get_property_reply_t> reply = takeProperty();
    if (!reply)
        return std::nullopt;
    if (reply->type == m_incr) {
        // The INCR value is a lower bound of the size to come.
        const qint64 announced = xcb_get_property_value_length(reply.get()) >= 4
                                     ? *static_cast<const quint32 *>(xcb_get_property_value(reply.get()))
                                     : 0;
        if (announced > m_budget) {
            m_cutOff = true;
            return std::nullopt;
        }
        return readIncremental(overall, announced);
    }
    const int length = xcb_get_property_value_length(reply.get());
    if (length > m_budget) {
        m_cutOff = true;
        return std::nullopt;
    }
    m_budget -= length;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

std::optional<QByteArray> SelectionReader::readIncremental(QDeadlineTimer &overall, qint64 announced)
{
    // Deleting the INCR property (done by the read) asks for the first piece;
    // each new value is a piece, and an empty one ends the transfer.
    QByteArray data;
    // Room for all the clip may take, at once: growing step by step would
    // hold the old and the new buffer together. Pages never written take
    // no memory.
    data.reserve(qsizetype(qMax(announced, m_budget)));
    const QDeadlineTimer limit(kTransferLimitMs);
    while (true) {
        const QDeadlineTimer pieceDeadline(kRequestMs);
        const bool arrived = waitFor(
            [&](xcb_generic_event_t *event) {
                if (eventType(event) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                return notify->window == m_window && notify->atom == m_property &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            },
            pieceDeadline);
        if (!arrived || limit.hasExpired())
            return std::nullopt;
        XcbReply<xcb_get_property_reply_t> reply = takeProperty();
        if (!reply)
            return std::nullopt;
        const int length = xcb_get_property_value_length(reply.get());
        if (length == 0) {
            m_budget -= data.size();
            data.squeeze();
            return data;
        }
        // Past the clip's bound: the transfer is left, the target left out
        // (the owner gives up on its own).
        if (data.size() + length > m_budget) {
            m_cutOff = true;
            return std::nullopt;
        }
        data.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        // Data is flowing: the read may go on while it does.
        if (overall.remainingTime() < kRequestMs)
            overall.setRemainingTime(kRequestMs);
    }
}

ClipboardContent SelectionReader::readContent()
{
    m_connection.drain();
    ClipboardContent content;
    content.key = currentKey();
    if (content.key.owner == 0)
        return content;

    // The change's own time when XFixes told it; the content at start-up
    // has none and is asked for as it is now.
    const quint32 time = quint32(content.key.timestamp);
    QDeadlineTimer overall(kReadMs);
    auto fetchAt = [&](const QByteArray &target) { return fetch(target, time, overall); };
    m_budget = kClipBudgetBytes;
    m_cutOff = false;
    m_readKey = content.key;
    m_answeredLate = false;
    // What came belongs to the content read when every answer came before
    // the owner changed: a content replaced right after it was read is kept.
    auto finish = [&](ClipboardContent &result) -> ClipboardContent & {
        result.superseded = m_answeredLate;
        result.cutOff = m_cutOff;
        return result;
    };
    // Nothing of an excluded application's copy is asked for.
    if (excludedOwner(content.key)) {
        content.excluded = true;
        return finish(content);
    }
    const auto targetsData = fetchAt("TARGETS");
    if (!targetsData) {
        content.unreadable = true;
        return finish(content);
    }
    QList<QByteArray> targets;
    const auto *atoms = reinterpret_cast<const quint32 *>(targetsData->constData());
    for (qsizetype i = 0; i < targetsData->size() / qsizetype(sizeof(quint32)); ++i)
        targets.append(atomName(atoms[i]));

    content.marked = targets.contains(kMarkerFormatName);
    if (content.marked)
        return finish(content);
    if (targets.contains("x-kde-passwordManagerHint")) {
        // A hint that does not arrive in time counts as secret: a password
        // is never stored because its owner was slow.
        const auto hint = fetchAt("x-kde-passwordManagerHint");
        content.secret = !hint || hint->trimmed() == "secret";
        if (content.secret)
            return finish(content);
    }

    QList<PlannedTarget> plan = planTargets(targets);
    if (m_textOnly)
        plan.removeIf([](const PlannedTarget &planned) { return planned.role != TargetRole::Text; });
    QHash<QByteArray, QByteArray> data;
    for (const PlannedTarget &planned : plan) {
        if (overall.hasExpired())
            break;
        if (const auto bytes = fetchAt(planned.target))
            data.insert(planned.target, *bytes);
    }
    QByteArray sourceUrl;
    for (const QByteArray &target : m_textOnly ? QList<QByteArray>() : sourceUrlTargets(targets)) {
        const auto bytes = data.contains(target) ? std::optional(data.value(target)) : fetchAt(target);
        if (bytes && !(sourceUrl = sourceUrlFrom(*bytes)).isEmpty())
            break;
    }
    bool pictureTooLarge = false;
    content.formats = buildFormats(plan, data, sourceUrl, m_registry, &pictureTooLarge);
    m_cutOff = m_cutOff || pictureTooLarge;
    return finish(content);
}

} // namespace rovan
