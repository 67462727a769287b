#include "WaylandClipboard.h"

#include "platform/ApplicationMatch.h"

#include "DataControl.h"
#include "PipeTransfer.h"
#include "WaylandConnection.h"
#include "platform/BackendChoice.h"
#include "platform/ClipMimeData.h"
#include "platform/RequestWait.h"
#include "platform/ClipboardMapping.h"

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

// The compositor gets this long to answer, at start and at each reconnection.
constexpr int kConnectMs = 2000;
// After the connection is lost, the first attempt at a new one comes after
// this long, and each further one twice as late, up to the last delay.
constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 30000;
// A source gets this long to write something of one type (and again after
// each piece)...
constexpr int kRequestMs = 1000;
// ...and all types of one read this long, extended while a large transfer
// keeps coming in, up to the hard limit for the whole read: the bounds of an
// X11 read.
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
    wl_proxy *proxy;
    QList<QByteArray> types;
    quint64 number = 0; // counts the offers that became the selection
    QString application; // the app id in front when it became the selection
};

struct WaylandClipboard::Served {
    std::unique_ptr<ClipMimeData> content;
    QList<QByteArray> types;
    QHash<QByteArray, QByteArray> encoded; // pictures are encoded once, however often asked for
};

struct WaylandClipboard::Source {
    WaylandClipboard *owner;
    wl_proxy *proxy;
    std::shared_ptr<Served> served;
};

// The protocol's callbacks, turned into member calls.
struct WaylandClipboardListeners {
    static void offerType(void *data, wl_proxy *, const char *mimeType)
    {
        static_cast<WaylandClipboard::Offer *>(data)->types.append(QByteArray(mimeType));
    }
    static constexpr DataControlOfferListener offer = {offerType};

    static WaylandClipboard::Offer *offerOf(wl_proxy *proxy)
    {
        return proxy ? static_cast<WaylandClipboard::Offer *>(wl_proxy_get_user_data(proxy)) : nullptr;
    }
    static void dataOffer(void *data, wl_proxy *, wl_proxy *proxy)
    {
        auto *clipboard = static_cast<WaylandClipboard *>(data);
        auto *offer = new WaylandClipboard::Offer{clipboard, proxy, {}, 0, {}};
        listenToOffer(proxy, &WaylandClipboardListeners::offer, offer);
        clipboard->m_announced.append(offer);
        // A compositor that could not send all of an offer's types to us may
        // stop sending anything without a word until we ask for something:
        // asking now makes it end the connection, which is then seen as lost.
        clipboard->m_connection->whenAnswered([] {});
    }
    static void selection(void *data, wl_proxy *, wl_proxy *proxy)
    {
        static_cast<WaylandClipboard *>(data)->onSelection(offerOf(proxy));
    }
    static void primarySelection(void *data, wl_proxy *, wl_proxy *proxy)
    {
        static_cast<WaylandClipboard *>(data)->onPrimarySelection(offerOf(proxy));
    }
    static void finished(void *data, wl_proxy *)
    {
        static_cast<WaylandClipboard *>(data)->lose("the compositor withdrew the clipboard device");
    }
    static constexpr DataControlDeviceListener device = {dataOffer, selection, finished, primarySelection};

    static void send(void *data, wl_proxy *, const char *mimeType, int fd)
    {
        auto *source = static_cast<WaylandClipboard::Source *>(data);
        source->owner->onSend(source, QByteArray(mimeType), fd);
    }
    static void cancelled(void *data, wl_proxy *)
    {
        auto *source = static_cast<WaylandClipboard::Source *>(data);
        source->owner->onCancelled(source);
    }
    static constexpr DataControlSourceListener source = {send, cancelled};
};

WaylandClipboard::WaylandClipboard() : m_retryMs(kFirstRetryMs)
{
    m_retryTimer.setSingleShot(true);
    m_answerTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, &m_context, [this] { retry(); });
    QObject::connect(&m_answerTimer, &QTimer::timeout, &m_context,
                     [this] { lose("the compositor did not answer"); });
}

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
    if (!m_connection->open(kConnectMs) || !bindDevice())
        return false;
    watchConnection();
    // The current selection arrives with the answer.
    if (!m_connection->roundTrip(kConnectMs))
        return false;
    m_connection->watch();
    return true;
}

const char *WaylandClipboard::protocol() const
{
    return m_bound.protocol ? m_bound.protocol->global() : "";
}

bool WaylandClipboard::bindDevice()
{
    if (!m_bound.bind(*m_connection))
        return false;
    listenToDevice(m_bound.device, &WaylandClipboardListeners::device, this);
    return true;
}

void WaylandClipboard::watchConnection()
{
    QObject::connect(m_connection.get(), &WaylandConnection::lost, &m_context,
                     [this] { lose("the connection to the compositor broke"); });
    QObject::connect(m_connection.get(), &WaylandConnection::globalRemoved, &m_context, [this](quint32 name) {
        if (name == m_bound.managerName || name == m_bound.seatName)
            lose("the compositor withdrew the clipboard-manager protocol");
    });
}

WaylandClipboard::~WaylandClipboard()
{
    dropSession();
}

void WaylandClipboard::dropSession()
{
    m_answerTimer.stop();
    const QList<Source *> sources = m_sources;
    for (Source *source : sources)
        destroySource(source);
    for (Offer *offer : std::as_const(m_announced))
        dropOffer(offer);
    if (m_current)
        dropOffer(m_current);
    if (m_primary && m_primary != m_current)
        dropOffer(m_primary);
    m_current = nullptr;
    m_primary = nullptr;
    m_bound.release();
    if (m_connection && !m_connection->broken())
        m_connection->flush();
    m_connection.reset();
}

void WaylandClipboard::lose(const char *why)
{
    if (!m_lost) {
        m_lost = true;
        std::fprintf(stderr,
                     "rovan-clipboard: the clipboard connection was lost (%s); clips are neither captured "
                     "nor restored until a compositor offers the clipboard again.\n",
                     why);
        if (onConnectionChanged)
            QMetaObject::invokeMethod(&m_context, [this] { onConnectionChanged(false); }, Qt::QueuedConnection);
    }
    // Ended from the event loop: this may run inside the connection's own
    // dispatch, or while a read uses the offer.
    QMetaObject::invokeMethod(&m_context, [this] { endSession(); }, Qt::QueuedConnection);
}

void WaylandClipboard::endSession()
{
    // The read under way ends it when it is done.
    if (!m_connection || !m_reading.isEmpty())
        return;
    dropSession();
    m_retryTimer.start(m_retryMs);
    m_retryMs = qMin(2 * m_retryMs, kLastRetryMs);
}

void WaylandClipboard::retry()
{
    auto connection = std::make_unique<WaylandConnection>();
    if (!connection->connectToCompositor()) {
        m_retryTimer.start(m_retryMs);
        m_retryMs = qMin(2 * m_retryMs, kLastRetryMs);
        return;
    }
    // Nothing here waits for the compositor: its answer comes through the
    // event loop, bounded by the answer timer.
    m_connection = std::move(connection);
    watchConnection();
    m_connection->watch();
    m_answerTimer.start(kConnectMs);
    m_connection->whenAnswered([this] {
        if (!bindDevice()) {
            lose("the compositor offers no clipboard-manager protocol");
            return;
        }
        // Back once the compositor has answered for the device too: the
        // selection comes with that answer, and a compositor that ends the
        // connection over it (an offer too large for it to send) leaves the
        // clipboard lost, tried again later.
        m_connection->whenAnswered([this] {
            m_answerTimer.stop();
            reconnected();
        });
    });
}

void WaylandClipboard::reconnected()
{
    m_lost = false;
    m_retryMs = kFirstRetryMs;
    std::fprintf(stderr, "rovan-clipboard: the clipboard connection is back (%s).\n", protocol());
    if (onConnectionChanged)
        onConnectionChanged(true);
    // What the compositor holds now was not looked at while lost.
    if (m_current && m_onChange)
        QMetaObject::invokeMethod(&m_context, m_onChange, Qt::QueuedConnection);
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
    destroyOffer(offer->proxy);
    delete offer;
}

void WaylandClipboard::onSelection(Offer *offer)
{
    Offer *previous = m_current;
    if (offer) {
        m_announced.removeOne(offer);
        offer->number = ++m_offerCount;
        // Wayland does not say who copied: the window in front did.
        if (!m_excluded.isEmpty() && activeApplication)
            offer->application = activeApplication();
    }
    m_current = offer;
    if (previous && previous != offer && previous != m_primary)
        dropOffer(previous);
    // Our own content coming back is no change to capture.
    const bool own = offer && offer->types.contains(kMarkerFormatName) && !m_sources.isEmpty();
    if (offer && !own && m_onChange)
        QMetaObject::invokeMethod(&m_context, m_onChange, Qt::QueuedConnection);
}

void WaylandClipboard::onPrimarySelection(Offer *offer)
{
    // Nobody keeps selections: nothing is held.
    if (!m_onPrimaryChange) {
        if (offer && offer != m_current)
            dropOffer(offer);
        return;
    }
    Offer *previous = m_primary;
    if (offer) {
        m_announced.removeOne(offer);
        offer->number = ++m_offerCount;
        // Wayland does not say who selected: the window in front did.
        if (!m_primaryExcluded.isEmpty() && activeApplication)
            offer->application = activeApplication();
    }
    m_primary = offer;
    if (previous && previous != offer && previous != m_current)
        dropOffer(previous);
    if (offer && !offer->types.contains(kMarkerFormatName))
        QMetaObject::invokeMethod(&m_context, m_onPrimaryChange, Qt::QueuedConnection);
}

bool WaylandClipboard::watchChanges(std::function<void()> onChange)
{
    // Kept across a lost connection: watching goes on once it is back.
    m_onChange = std::move(onChange);
    return true;
}

// What one read may still take: time, with the hard limit for all its
// transfers together, and bytes.
struct WaylandClipboard::ReadBounds {
    QDeadlineTimer overall{kReadMs};
    QDeadlineTimer limit{kTransferLimitMs};
    qint64 budget = kClipBudgetBytes;
    bool cutOff = false;
};

std::optional<QByteArray> WaylandClipboard::fetch(Offer *offer, const QByteArray &type, ReadBounds &bounds)
{
    if (bounds.overall.hasExpired() || bounds.limit.hasExpired() || m_lost)
        return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    receiveType(offer->proxy, type.constData(), fds[1]);
    m_connection->flush();
    // The source holds the writing end now; ours would keep the pipe open.
    ::close(fds[1]);
    const PipeReadResult result =
        readPipe(fds[0], {kRequestMs, bounds.budget, &bounds.overall, kRequestMs, bounds.limit});
    switch (result.end) {
    case PipeReadEnd::Complete: bounds.budget -= result.data.size(); return result.data;
    case PipeReadEnd::TooLarge: bounds.cutOff = true; return std::nullopt;
    case PipeReadEnd::TimedOut:
    case PipeReadEnd::Failed: return std::nullopt;
    }
    return std::nullopt;
}

ClipboardContent WaylandClipboard::read()
{
    if (m_lost || !m_current)
        return {};
    ClipboardContent content = readOffer(m_current, false, m_excluded);
    // The events that came meanwhile were handled by the event loop.
    content.superseded = !(currentKey() == content.key);
    return content;
}

bool WaylandClipboard::watchPrimary(std::function<void()> onChange)
{
    m_onPrimaryChange = std::move(onChange);
    return true;
}

ClipboardContent WaylandClipboard::readPrimaryText()
{
    if (m_lost || !m_primary)
        return {};
    return readOffer(m_primary, true, m_primaryExcluded);
}

ClipboardContent WaylandClipboard::readOffer(Offer *offer, bool textOnly, const QStringList &excluded)
{
    ClipboardContent content;
    content.key = {offer->number, 0};
    m_reading.append(offer);
    const QList<QByteArray> types = offer->types;

    ReadBounds bounds;
    auto fetchType = [&](const QByteArray &type) { return fetch(offer, type, bounds); };
    content.unreadable = types.isEmpty();
    content.marked = types.contains(kMarkerFormatName);
    content.excluded = !content.marked && namesApplication(excluded, {offer->application});
    if (!content.marked && !content.excluded && !content.unreadable && types.contains(kPasswordHint)) {
        // A hint that does not arrive in time counts as secret: a password
        // is never stored because its source was slow.
        const auto hint = fetchType(kPasswordHint);
        content.secret = !hint || hint->trimmed() == "secret";
    }
    if (!content.marked && !content.excluded && !content.secret && !content.unreadable) {
        QList<PlannedTarget> plan = planTargets(types);
        if (textOnly)
            plan.removeIf([](const PlannedTarget &planned) { return planned.role != TargetRole::Text; });
        QHash<QByteArray, QByteArray> data;
        for (const PlannedTarget &planned : plan) {
            if (const auto bytes = fetchType(planned.target))
                data.insert(planned.target, *bytes);
        }
        QByteArray sourceUrl;
        for (const QByteArray &type : textOnly ? QList<QByteArray>() : sourceUrlTargets(types)) {
            const auto bytes = data.contains(type) ? std::optional(data.value(type)) : fetchType(type);
            if (bytes && !(sourceUrl = sourceUrlFrom(*bytes)).isEmpty())
                break;
        }
        bool pictureTooLarge = false;
        content.formats = buildFormats(plan, data, sourceUrl, m_registry, &pictureTooLarge);
        bounds.cutOff = bounds.cutOff || pictureTooLarge;
    }
    content.cutOff = bounds.cutOff;
    m_reading.removeOne(offer);
    if (offer != m_current && offer != m_primary && !m_announced.contains(offer)) {
        destroyOffer(offer->proxy);
        delete offer;
    }
    // A connection lost during the read is ended now that nothing uses it.
    if (m_lost)
        QMetaObject::invokeMethod(&m_context, [this] { endSession(); }, Qt::QueuedConnection);
    return content;
}

WaylandClipboard::Source *WaylandClipboard::createSource(const std::shared_ptr<Served> &served)
{
    auto *source = new Source{this, m_bound.protocol->createSource(m_bound.manager), served};
    listenToSource(source->proxy, &WaylandClipboardListeners::source, source);
    for (const QByteArray &type : served->types)
        offerType(source->proxy, type.constData());
    m_sources.append(source);
    return source;
}

void WaylandClipboard::destroySource(Source *source)
{
    m_sources.removeOne(source);
    rovan::destroySource(source->proxy);
    delete source;
}

void WaylandClipboard::setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary)
{
    m_dataRequests = 0;
    if (m_lost || !m_bound.device)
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
    setSelection(m_bound.device, createSource(served)->proxy);
    if (alsoPrimary && m_bound.protocol->hasPrimarySelection(m_bound.managerVersion))
        setPrimarySelection(m_bound.device, createSource(served)->proxy);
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
