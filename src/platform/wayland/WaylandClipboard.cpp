#include "WaylandClipboard.h"

#include "PipeTransfer.h"
#include "WaylandConnection.h"
#include "platform/BackendChoice.h"
#include "platform/ClipMimeData.h"
#include "platform/RequestWait.h"
#include "platform/ClipboardMapping.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace rovan {

namespace {

// The compositor gets this long to answer at start.
constexpr int kConnectMs = 2000;
// A source gets this long to write something of one type (and again after
// each piece)...
constexpr int kRequestMs = 1000;
// ...and all types of one read this long, extended while data keeps coming
// in, up to the hard limit: the same bounds as an X11 read.
constexpr int kReadMs = 5000;
constexpr int kTransferLimitMs = 60000;
// A client that stops taking what we serve is given up after this.
constexpr int kTransferIdleMs = 10000;

const QByteArray kPasswordHint = "x-kde-passwordManagerHint";
const QByteArray kPlainText = "text/plain";
// The names text is offered under besides text/plain: the UTF-8 ones, and
// STRING (Latin-1) for X11 clients behind XWayland.
const QByteArray kUtf8TextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "TEXT"};
const QByteArray kLatin1TextType = "STRING";

} // namespace

struct WaylandClipboard::Offer {
    WaylandClipboard *owner;
    zwlr_data_control_offer_v1 *proxy;
    QList<QByteArray> types;
    quint64 number = 0; // counts the offers that became the selection
};

struct WaylandClipboard::Served {
    std::unique_ptr<ClipMimeData> content;
    QList<QByteArray> types;
    QHash<QByteArray, QByteArray> encoded; // pictures are encoded once, however often asked for
};

struct WaylandClipboard::Source {
    WaylandClipboard *owner;
    zwlr_data_control_source_v1 *proxy;
    std::shared_ptr<Served> served;
};

// The protocol's callbacks, turned into member calls.
struct WaylandClipboardListeners {
    static void offerType(void *data, zwlr_data_control_offer_v1 *, const char *mimeType)
    {
        static_cast<WaylandClipboard::Offer *>(data)->types.append(QByteArray(mimeType));
    }
    static constexpr zwlr_data_control_offer_v1_listener offer = {offerType};

    static WaylandClipboard::Offer *offerOf(zwlr_data_control_offer_v1 *proxy)
    {
        return proxy ? static_cast<WaylandClipboard::Offer *>(zwlr_data_control_offer_v1_get_user_data(proxy))
                     : nullptr;
    }
    static void dataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *proxy)
    {
        auto *clipboard = static_cast<WaylandClipboard *>(data);
        auto *offer = new WaylandClipboard::Offer{clipboard, proxy, {}, 0};
        zwlr_data_control_offer_v1_add_listener(proxy, &WaylandClipboardListeners::offer, offer);
        clipboard->m_announced.append(offer);
    }
    static void selection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *proxy)
    {
        static_cast<WaylandClipboard *>(data)->onSelection(offerOf(proxy));
    }
    static void primarySelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *proxy)
    {
        static_cast<WaylandClipboard *>(data)->onPrimarySelection(offerOf(proxy));
    }
    static void finished(void *data, zwlr_data_control_device_v1 *)
    {
        static_cast<WaylandClipboard *>(data)->lose("the compositor withdrew the clipboard device");
    }
    static constexpr zwlr_data_control_device_v1_listener device = {dataOffer, selection, finished,
                                                                   primarySelection};

    static void send(void *data, zwlr_data_control_source_v1 *, const char *mimeType, int32_t fd)
    {
        auto *source = static_cast<WaylandClipboard::Source *>(data);
        source->owner->onSend(source, QByteArray(mimeType), fd);
    }
    static void cancelled(void *data, zwlr_data_control_source_v1 *)
    {
        auto *source = static_cast<WaylandClipboard::Source *>(data);
        source->owner->onCancelled(source);
    }
    static constexpr zwlr_data_control_source_v1_listener source = {send, cancelled};
};

WaylandClipboard::WaylandClipboard() = default;

std::unique_ptr<WaylandClipboard> WaylandClipboard::connect()
{
    std::unique_ptr<WaylandClipboard> clipboard(new WaylandClipboard);
    if (!clipboard->open())
        return nullptr;
    return clipboard;
}

bool WaylandClipboard::open()
{
    // A client that closes its end of a pipe while we write would end the
    // program with SIGPIPE; the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    m_connection = std::make_unique<WaylandConnection>();
    if (!m_connection->open(kConnectMs))
        return false;
    const auto *manager = m_connection->global(kDataControlGlobal);
    const auto *seat = m_connection->global(kSeatGlobal);
    if (!manager || !seat)
        return false;
    // The first seat: the one the user works at.
    m_seat = static_cast<wl_seat *>(wl_registry_bind(m_connection->registry(), seat->name, &wl_seat_interface, 1));
    m_deviceVersion = qMin(manager->version, 2u);
    m_manager = static_cast<zwlr_data_control_manager_v1 *>(wl_registry_bind(
        m_connection->registry(), manager->name, &zwlr_data_control_manager_v1_interface, m_deviceVersion));
    m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
    zwlr_data_control_device_v1_add_listener(m_device, &WaylandClipboardListeners::device, this);
    QObject::connect(m_connection.get(), &WaylandConnection::lost, &m_context,
                     [this] { lose("the connection to the compositor broke"); });
    // The current selection arrives with the answer.
    if (!m_connection->roundTrip(kConnectMs))
        return false;
    m_connection->watch();
    return true;
}

WaylandClipboard::~WaylandClipboard()
{
    const QList<Source *> sources = m_sources;
    for (Source *source : sources)
        destroySource(source);
    for (Offer *offer : std::as_const(m_announced))
        dropOffer(offer);
    if (m_current)
        dropOffer(m_current);
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    if (m_manager)
        zwlr_data_control_manager_v1_destroy(m_manager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_connection && !m_connection->broken())
        m_connection->flush();
}

void WaylandClipboard::lose(const char *why)
{
    if (m_lost)
        return;
    m_lost = true;
    std::fprintf(stderr, "rovan-clipboard: %s; clipboard capture and paste stop.\n", why);
}

ClipboardKey WaylandClipboard::currentKey() const
{
    return {m_current ? m_current->number : 0, 0};
}

bool WaylandClipboard::hasMarker()
{
    if (m_lost || !m_current)
        return true;
    return currentKey() == m_seen || m_current->types.contains(kMarkerFormatName);
}

void WaylandClipboard::dropOffer(Offer *offer)
{
    m_announced.removeOne(offer);
    if (m_reading.contains(offer))
        return; // the read under way destroys it when done
    zwlr_data_control_offer_v1_destroy(offer->proxy);
    delete offer;
}

void WaylandClipboard::onSelection(Offer *offer)
{
    Offer *previous = m_current;
    if (offer) {
        m_announced.removeOne(offer);
        offer->number = ++m_offerCount;
    }
    m_current = offer;
    if (previous && previous != offer)
        dropOffer(previous);
    // Our own content coming back is no change to capture.
    const bool own = offer && offer->types.contains(kMarkerFormatName) && !m_sources.isEmpty();
    if (offer && !own && m_onChange)
        QMetaObject::invokeMethod(&m_context, m_onChange, Qt::QueuedConnection);
}

void WaylandClipboard::onPrimarySelection(Offer *offer)
{
    // Capture follows the clipboard only.
    if (offer && offer != m_current)
        dropOffer(offer);
}

bool WaylandClipboard::watchChanges(std::function<void()> onChange)
{
    if (m_lost)
        return false;
    m_onChange = std::move(onChange);
    return true;
}

std::optional<QByteArray> WaylandClipboard::fetch(Offer *offer, const QByteArray &type, QDeadlineTimer &overall,
                                                  qint64 &budget, bool &cutOff)
{
    if (overall.hasExpired() || m_connection->broken())
        return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    zwlr_data_control_offer_v1_receive(offer->proxy, type.constData(), fds[1]);
    m_connection->flush();
    // The source holds the writing end now; ours would keep the pipe open.
    ::close(fds[1]);
    const PipeReadResult result =
        readPipe(fds[0], {kRequestMs, budget, &overall, kRequestMs, QDeadlineTimer(kTransferLimitMs)});
    switch (result.end) {
    case PipeReadEnd::Complete: budget -= result.data.size(); return result.data;
    case PipeReadEnd::TooLarge: cutOff = true; return std::nullopt;
    case PipeReadEnd::TimedOut:
    case PipeReadEnd::Failed: return std::nullopt;
    }
    return std::nullopt;
}

ClipboardContent WaylandClipboard::read()
{
    ClipboardContent content;
    if (m_lost || !m_current)
        return content;
    Offer *offer = m_current;
    content.key = currentKey();
    m_reading.append(offer);
    const QList<QByteArray> types = offer->types;

    QDeadlineTimer overall(kReadMs);
    qint64 budget = kClipBudgetBytes;
    auto fetchType = [&](const QByteArray &type) { return fetch(offer, type, overall, budget, content.cutOff); };
    content.unreadable = types.isEmpty();
    content.marked = types.contains(kMarkerFormatName);
    if (!content.marked && !content.unreadable && types.contains(kPasswordHint)) {
        // A hint that does not arrive in time counts as secret: a password
        // is never stored because its source was slow.
        const auto hint = fetchType(kPasswordHint);
        content.secret = !hint || hint->trimmed() == "secret";
    }
    if (!content.marked && !content.secret && !content.unreadable) {
        const QList<PlannedTarget> plan = planTargets(types);
        QHash<QByteArray, QByteArray> data;
        for (const PlannedTarget &planned : plan) {
            if (const auto bytes = fetchType(planned.target))
                data.insert(planned.target, *bytes);
        }
        QByteArray sourceUrl;
        for (const QByteArray &type : sourceUrlTargets(types)) {
            const auto bytes = data.contains(type) ? std::optional(data.value(type)) : fetchType(type);
            if (bytes && !(sourceUrl = sourceUrlFrom(*bytes)).isEmpty())
                break;
        }
        content.formats = buildFormats(plan, data, sourceUrl, m_registry);
    }
    m_reading.removeOne(offer);
    if (offer != m_current && !m_announced.contains(offer)) {
        zwlr_data_control_offer_v1_destroy(offer->proxy);
        delete offer;
    }
    // The events that came meanwhile were handled by the event loop.
    content.superseded = !(currentKey() == content.key);
    return content;
}

WaylandClipboard::Source *WaylandClipboard::createSource(const std::shared_ptr<Served> &served)
{
    auto *source = new Source{this, zwlr_data_control_manager_v1_create_data_source(m_manager), served};
    zwlr_data_control_source_v1_add_listener(source->proxy, &WaylandClipboardListeners::source, source);
    for (const QByteArray &type : served->types)
        zwlr_data_control_source_v1_offer(source->proxy, type.constData());
    m_sources.append(source);
    return source;
}

void WaylandClipboard::destroySource(Source *source)
{
    m_sources.removeOne(source);
    zwlr_data_control_source_v1_destroy(source->proxy);
    delete source;
}

void WaylandClipboard::setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary)
{
    m_dataRequests = 0;
    if (m_lost || !m_device)
        return;
    auto served = std::make_shared<Served>();
    served->content = std::make_unique<ClipMimeData>(formats);
    for (const QString &name : served->content->formats()) {
        if (name == QLatin1String(kPlainText)) {
            for (const QByteArray &alias : kUtf8TextTypes)
                served->types.append(alias);
            served->types.append(kPlainText);
            served->types.append(kLatin1TextType);
        } else {
            served->types.append(name.toUtf8());
        }
    }
    // The sources served before are cancelled by the compositor once these
    // take their place; transfers already under way go on.
    zwlr_data_control_device_v1_set_selection(m_device, createSource(served)->proxy);
    if (alsoPrimary && m_deviceVersion >= 2)
        zwlr_data_control_device_v1_set_primary_selection(m_device, createSource(served)->proxy);
    m_connection->flush();
}

void WaylandClipboard::onSend(Source *source, const QByteArray &mimeType, int fd)
{
    Served &served = *source->served;
    auto found = served.encoded.constFind(mimeType);
    if (found == served.encoded.constEnd()) {
        QByteArray data;
        const bool utf8Text = std::find(std::begin(kUtf8TextTypes), std::end(kUtf8TextTypes), mimeType) !=
                              std::end(kUtf8TextTypes);
        if (utf8Text || mimeType == kLatin1TextType) {
            data = served.content->data(QString::fromLatin1(kPlainText));
            if (mimeType == kLatin1TextType)
                data = QString::fromUtf8(data).toLatin1();
        } else if (served.types.contains(mimeType)) {
            data = served.content->data(QString::fromUtf8(mimeType));
        }
        found = served.encoded.insert(mimeType, data);
    }
    // A type we never offered gets an empty answer: the pipe closes at once.
    PipeWriter::start(fd, *found, kTransferIdleMs, &m_context);
    ++m_dataRequests;
    if (m_dataRequestLoop)
        m_dataRequestLoop->quit();
}

void WaylandClipboard::onCancelled(Source *source)
{
    destroySource(source);
    m_connection->flush();
}

bool WaylandClipboard::waitForDataRequest(int boundMs)
{
    return waitForQuietRequests(m_dataRequests, m_dataRequestLoop, boundMs);
}

} // namespace rovan
