#pragma once

#include "DataControl.h"
#include "platform/Clipboard.h"
#include "platform/FormatRegistry.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QEventLoop;

struct wl_proxy;

namespace rovan {

class ClipMimeData;
class WaylandConnection;

// The clipboard (the seat's selection) through a data-control protocol (the
// standard one where the compositor offers it, the wlroots one otherwise),
// on a Wayland connection of its own. Everything runs on the thread that
// created it, driven by its event loop: the connection, each pipe a source
// writes into and each pipe a client reads from are watched with socket
// notifiers, and every wait is a bounded local event loop. No thread of its
// own is needed: unlike an X11 read, nothing here is a blocking call.
//
// What the X11 clipboard has and this one does not, as it has no meaning
// here: the owner window and selection timestamp (a change is known by its
// offer; the key counts offers), protocol targets (TARGETS, MULTIPLE,
// TIMESTAMP, INCR: the MIME types come with the offer and data streams
// through a pipe of any size), asking at the time of a change (an offer
// always reads from its own source), and the TARGETS request a focused
// application sends (clients learn the types from their offer without asking
// us, so waitForRequest has nothing to wait for).
//
// When the compositor goes away, or withdraws the device or the protocol, the
// clipboard says so once on standard error and through onConnectionChanged,
// and tries a new connection after 1 s, then less and less often, up to every
// 30 s, until a compositor at WAYLAND_DISPLAY offers data-control again.
class WaylandClipboard : public Clipboard
{
public:
    // Connects; nullptr when the compositor offers no data-control or seat.
    static std::unique_ptr<WaylandClipboard> connect();
    ~WaylandClipboard() override;

    qint32 registerFormat(const QString &name) override { return m_registry.registerFormat(name); }
    void setExcludedApplications(const QStringList &names) override { m_excluded = names; }
    // The app id of the window in front: a copy is taken to come from it.
    std::function<QString()> activeApplication;
    bool hasMarker() override;
    void addMarker() override { m_seen = currentKey(); }
    void markSeen(const ClipboardKey &key) override { m_seen = key; }
    ClipboardContent read() override;
    bool watchChanges(std::function<void()> onChange) override;
    bool waitForRequest(int) override { return false; }
    bool waitForDataRequest(int boundMs) override;
    void setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary) override;

    // The primary selection (what is selected with the mouse), for
    // WaylandPrimarySelection: followed only once watched, text only.
    bool watchPrimary(std::function<void()> onChange);
    ClipboardContent readPrimaryText();
    void setPrimaryExcluded(const QStringList &names) { m_primaryExcluded = names; }

    // False while the compositor is gone (or withdrew data-control): nothing
    // is watched or served until the next connection succeeds.
    bool connected() const { return !m_lost; }
    // The interface name of the data-control protocol in use.
    const char *protocol() const;

    struct Offer;
    struct Source;

private:
    WaylandClipboard();
    bool open();
    bool bindDevice();
    void watchConnection();
    void lose(const char *why);
    void endSession();
    void dropSession();
    void retry();
    void reconnected();
    ClipboardKey currentKey() const;
    void onSelection(Offer *offer);
    void onPrimarySelection(Offer *offer);
    void dropOffer(Offer *offer);
    ClipboardContent readOffer(Offer *offer, bool textOnly, const QStringList &excluded);
    void onSend(Source *source, const QByteArray &mimeType, int fd);
    void onCancelled(Source *source);
    struct ReadBounds;
    std::optional<QByteArray> fetch(Offer *offer, const QByteArray &type, ReadBounds &bounds);
    struct Served;
    Source *createSource(const std::shared_ptr<Served> &served);
    void destroySource(Source *source);

    friend struct WaylandClipboardListeners;

    FormatRegistry m_registry;
    QStringList m_excluded;
    std::unique_ptr<WaylandConnection> m_connection;
    DataControlBinding m_bound;
    QList<Offer *> m_announced; // offers whose selection event has not come yet
    Offer *m_current = nullptr; // the selection now
    Offer *m_primary = nullptr; // the primary selection now, while watched
    std::function<void()> m_onPrimaryChange;
    QStringList m_primaryExcluded;
    QList<Offer *> m_reading;   // offers a read under way still uses
    quint64 m_offerCount = 0;
    ClipboardKey m_seen;
    QList<Source *> m_sources; // ours, until the compositor cancels them
    std::function<void()> m_onChange;
    QObject m_context; // queues the change callback onto the event loop
    int m_dataRequests = 0;
    QEventLoop *m_dataRequestLoop = nullptr;
    bool m_lost = false;
    QTimer m_retryTimer;  // the next connection attempt
    QTimer m_answerTimer; // bounds the compositor's answer to one attempt
    int m_retryMs = 0;
};

} // namespace rovan
