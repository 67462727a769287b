#include "X11ScreenEdges.h"

#include "XcbConnection.h"
#include "XcbReply.h"

#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <cstring>
#include <optional>

namespace rovan {

namespace {

// The X server names the pointer of its XTEST device pair after the master:
// "Virtual core XTEST pointer".
constexpr QByteArrayView kXtestPointerSuffix = " XTEST pointer";
// Raw motion is looked at ten times a second at most: a moving device sends
// a hundred events a second and more, each a wake-up and a question to the
// server.
constexpr int kMotionSampleMs = 100;

// Qt places each screen's logical rectangle at the screen's native top left
// corner and divides its size by the screen's pixel ratio.
struct ScreenScale {
    QPoint origin;
    qreal ratio = 1;

    explicit ScreenScale(const QScreen *screen)
    {
        if (screen) {
            origin = screen->geometry().topLeft();
            ratio = screen->devicePixelRatio();
        }
    }
    int nativeX(int x) const { return origin.x() + qRound((x - origin.x()) * ratio); }
    int nativeY(int y) const { return origin.y() + qRound((y - origin.y()) * ratio); }
};

QPoint toLogical(QPoint native)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const ScreenScale scale(screen);
        const QRect nativeRect(scale.origin, screen->geometry().size() * scale.ratio);
        if (nativeRect.contains(native)) {
            const QPointF offset = QPointF(native - scale.origin) / scale.ratio;
            return scale.origin + QPoint(qFloor(offset.x()), qFloor(offset.y()));
        }
    }
    return native;
}

// A pointer barrier along a stretch, in the server's pixels: on the outer
// side of the edge's pixels, letting the pointer pass only inwards.
struct BarrierLine {
    int x1, y1, x2, y2;
    quint32 inwards;
};

BarrierLine barrierFor(const EdgeStretch &stretch)
{
    const QScreen *screen = QGuiApplication::screenAt(stretch.first);
    const ScreenScale scale(screen ? screen : QGuiApplication::primaryScreen());
    // The native pixels of logical pixels a..b along one axis.
    const int left = scale.nativeX(stretch.first.x());
    const int right = scale.nativeX(stretch.last.x() + 1) - 1;
    const int top = scale.nativeY(stretch.first.y());
    const int bottom = scale.nativeY(stretch.last.y() + 1) - 1;
    switch (stretch.side) {
    case ScreenSide::Top: return {left, top, right, top, XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_Y};
    case ScreenSide::Bottom:
        return {left, bottom + 1, right, bottom + 1, XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_Y};
    case ScreenSide::Left: return {left, top, left, bottom, XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_X};
    case ScreenSide::Right:
        return {right + 1, top, right + 1, bottom, XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_X};
    }
    return {};
}

} // namespace

// The X connection of the edge watch, serviced by the event loop: barriers,
// the raw motion it follows, and the hierarchy of pointing devices.
class EdgeConnection
{
public:
    // hit: a barrier was hit at the native point; otherwise the pointer moved.
    using Report = std::function<void(bool hit, QPoint nativeHit)>;

    EdgeConnection()
    {
        m_sample.setSingleShot(true);
        m_sample.setInterval(kMotionSampleMs);
        QObject::connect(&m_sample, &QTimer::timeout, &m_sample, [this] { sampleMotion(); });
    }

    bool open(Report report)
    {
        if (!m_connection.open())
            return false;
        xcb_connection_t *c = m_connection.get();
        const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(c, &xcb_input_id);
        if (!xinput || !xinput->present)
            return false;
        // Barrier events come only to clients that announce XInput 2.3.
        XcbReply<xcb_input_xi_query_version_reply_t> version(
            xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 3), nullptr));
        if (!version || version->major_version < 2)
            return false;
        m_xinput = xinput->major_opcode;
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes && xfixes->present) {
            XcbReply<xcb_xfixes_query_version_reply_t> fixes(
                xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
            m_barriers = fixes && fixes->major_version >= 5 && version->minor_version >= 3;
        }
        m_report = std::move(report);
        m_connection.setHandler([this](xcb_generic_event_t *event) { handle(event); },
                                [this] { burstDone(); });
        m_connection.watch();
        return true;
    }

    // Barriers along the stretches (none: the watch ends), and raw motion
    // of every pointing device while following, else of those the barriers
    // cannot see.
    void watch(const QList<EdgeStretch> &stretches, bool following)
    {
        xcb_connection_t *c = m_connection.get();
        for (const xcb_xfixes_barrier_t barrier : std::as_const(m_barrierIds))
            xcb_xfixes_delete_pointer_barrier(c, barrier);
        m_barrierIds.clear();
        if (m_barriers) {
            for (const EdgeStretch &stretch : stretches) {
                const BarrierLine line = barrierFor(stretch);
                const xcb_xfixes_barrier_t barrier = xcb_generate_id(c);
                xcb_xfixes_create_pointer_barrier(c, barrier, m_connection.root(), quint16(line.x1),
                                                  quint16(line.y1), quint16(line.x2), quint16(line.y2),
                                                  line.inwards, 0, nullptr);
                m_barrierIds.append(barrier);
            }
        }
        QMap<quint16, quint32> &masks = m_wanted;
        masks.clear();
        if (following) {
            masks[XCB_INPUT_DEVICE_ALL_MASTER] = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
        } else if (!stretches.isEmpty()) {
            masks[XCB_INPUT_DEVICE_ALL] = XCB_INPUT_XI_EVENT_MASK_HIERARCHY;
            if (m_barriers) {
                masks[XCB_INPUT_DEVICE_ALL_MASTER] = XCB_INPUT_XI_EVENT_MASK_BARRIER_HIT;
                for (const quint16 device : absolutePointers())
                    masks[device] = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
            } else {
                masks[XCB_INPUT_DEVICE_ALL_MASTER] = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
            }
        }
        m_sample.stop();
        select(masks);
        xcb_flush(c);
    }

    // Where the pointer is now, in the server's pixels.
    std::optional<QPoint> pointer()
    {
        xcb_connection_t *c = m_connection.get();
        XcbReply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr));
        if (!reply || !reply->same_screen)
            return std::nullopt;
        return QPoint(reply->root_x, reply->root_y);
    }

    std::function<void()> devicesChanged;

private:
    // The slave pointers that place the pointer absolutely, and the XTEST one.
    QList<quint16> absolutePointers()
    {
        xcb_connection_t *c = m_connection.get();
        XcbReply<xcb_input_xi_query_device_reply_t> reply(
            xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr));
        QList<quint16> devices;
        if (!reply)
            return devices;
        for (auto info = xcb_input_xi_query_device_infos_iterator(reply.get()); info.rem;
             xcb_input_xi_device_info_next(&info)) {
            if (info.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER)
                continue;
            const QByteArrayView name(xcb_input_xi_device_info_name(info.data),
                                      xcb_input_xi_device_info_name_length(info.data));
            bool absolute = name.endsWith(kXtestPointerSuffix);
            for (auto k = xcb_input_xi_device_info_classes_iterator(info.data); k.rem && !absolute;
                 xcb_input_device_class_next(&k)) {
                if (k.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR)
                    continue;
                const auto *valuator = reinterpret_cast<const xcb_input_valuator_class_t *>(k.data);
                absolute = valuator->number <= 1 && valuator->mode == XCB_INPUT_VALUATOR_MODE_ABSOLUTE;
            }
            if (absolute)
                devices.append(info.data->deviceid);
        }
        return devices;
    }

    // Replaces every selection of this connection on the root window; a
    // device selected before and not now is given an empty mask.
    void select(const QMap<quint16, quint32> &masks)
    {
        QList<quint32> words;
        int count = 0;
        const auto add = [&](quint16 device, std::optional<quint32> bits) {
            xcb_input_event_mask_t head{device, quint16(bits ? 1 : 0)};
            quint32 word;
            std::memcpy(&word, &head, sizeof word);
            words.append(word);
            if (bits)
                words.append(*bits);
            ++count;
        };
        for (auto it = masks.begin(); it != masks.end(); ++it)
            add(it.key(), it.value());
        for (const quint16 device : std::as_const(m_selected)) {
            if (!masks.contains(device))
                add(device, std::nullopt);
        }
        m_selected = masks.keys();
        if (count > 0)
            xcb_input_xi_select_events(m_connection.get(), m_connection.root(), quint16(count),
                                       reinterpret_cast<const xcb_input_event_mask_t *>(words.constData()));
    }

    void handle(xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_xinput)
            return;
        switch (generic->event_type) {
        case XCB_INPUT_BARRIER_HIT: {
            const auto *hit = reinterpret_cast<const xcb_input_barrier_hit_event_t *>(event);
            if (m_barrierIds.contains(hit->barrier)) {
                m_hit = QPoint(hit->root_x >> 16, hit->root_y >> 16);
            }
            break;
        }
        case XCB_INPUT_RAW_MOTION: m_moved = true; break;
        case XCB_INPUT_HIERARCHY: m_devicesChanged = true; break;
        default: break;
        }
    }

    // One report for a burst of events. A hit is told at once; motion stops
    // the raw motion for a moment, and the pointer is looked at after it.
    void burstDone()
    {
        const std::optional<QPoint> hit = std::exchange(m_hit, std::nullopt);
        const bool moved = std::exchange(m_moved, false);
        if (std::exchange(m_devicesChanged, false) && devicesChanged)
            devicesChanged();
        if (hit) {
            m_report(true, *hit);
        } else if (moved && !m_sample.isActive()) {
            QMap<quint16, quint32> quiet = m_wanted;
            for (quint32 &bits : quiet)
                bits &= ~quint32(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
            quiet.removeIf([](const auto &entry) { return entry.value() == 0; });
            select(quiet);
            m_sample.start();
        }
    }

    void sampleMotion()
    {
        select(m_wanted);
        xcb_flush(m_connection.get());
        m_report(false, {});
    }

    XcbConnection m_connection;
    Report m_report;
    quint8 m_xinput = 0;
    bool m_barriers = false;
    QList<xcb_xfixes_barrier_t> m_barrierIds;
    QList<quint16> m_selected;
    QMap<quint16, quint32> m_wanted; // the selections while raw motion is not resting
    QTimer m_sample;
    std::optional<QPoint> m_hit;
    bool m_moved = false;
    bool m_devicesChanged = false;
};

X11ScreenEdges::X11ScreenEdges()
{
    if (!qGuiApp)
        return;
    // Queued: a screen going away is still listed while its signal runs.
    const auto changed = [this] {
        if (onMonitorsChanged)
            onMonitorsChanged();
    };
    const auto watchScreen = [this, changed](QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &m_screenWatch, changed, Qt::QueuedConnection);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(
        qGuiApp, &QGuiApplication::screenAdded, &m_screenWatch,
        [watchScreen, changed](QScreen *screen) {
            watchScreen(screen);
            changed();
        },
        Qt::QueuedConnection);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &m_screenWatch, changed, Qt::QueuedConnection);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &m_screenWatch, changed,
                     Qt::QueuedConnection);
}

X11ScreenEdges::~X11ScreenEdges() = default;

QList<QRect> X11ScreenEdges::monitors() const
{
    QList<QRect> monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        monitors.append(primary->geometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            monitors.append(screen->geometry());
    }
    return monitors;
}

bool X11ScreenEdges::watchStretches(const QList<EdgeStretch> &stretches)
{
    m_stretches = stretches;
    if (!m_connection) {
        if (stretches.isEmpty() || m_unavailable)
            return stretches.isEmpty();
        auto connection = std::make_unique<EdgeConnection>();
        if (!connection->open([this](bool hit, QPoint nativeHit) { touchedOrMoved(hit, nativeHit); })) {
            m_unavailable = true; // a server without XInput 2 will not grow it
            return false;
        }
        // A pointing device plugged in: is it one the barriers cannot see?
        connection->devicesChanged = [this] { m_connection->watch(m_stretches, m_following); };
        m_connection = std::move(connection);
    }
    m_connection->watch(m_stretches, m_following);
    return true;
}

void X11ScreenEdges::followPointer(bool on)
{
    m_following = on;
    if (m_connection)
        m_connection->watch(m_stretches, m_following);
}

void X11ScreenEdges::touchedOrMoved(bool hit, QPoint nativeHit)
{
    if (m_following) {
        if (const std::optional<QPoint> at = m_connection->pointer(); at && onPointerMoved)
            onPointerMoved(toLogical(*at));
        return;
    }
    if (m_stretches.isEmpty() || !onTouched)
        return;
    if (hit) {
        onTouched(toLogical(nativeHit));
        return;
    }
    // Raw motion of a device the barriers cannot see: only a position on a
    // watched stretch is told.
    const std::optional<QPoint> at = m_connection->pointer();
    if (!at)
        return;
    const QPoint logical = toLogical(*at);
    for (const EdgeStretch &stretch : std::as_const(m_stretches)) {
        if (QRect(stretch.first, stretch.last).contains(logical)) {
            onTouched(logical);
            return;
        }
    }
}

} // namespace rovan
