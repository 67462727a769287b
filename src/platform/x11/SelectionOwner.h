#pragma once

#include "platform/Clipboard.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

#include "XcbAtoms.h"
#include "XcbConnection.h"

namespace rovan {

class ClipMimeData;

// Serves a restored clip as the owner of CLIPBOARD (and PRIMARY when asked)
// on an X connection and thread of its own: a large clip never holds up the
// user interface while an application fetches it. Large data goes out in
// pieces (INCR); a target the clip lacks is refused at once.
class SelectionOwner : public QObject
{
    Q_OBJECT
public:
    explicit SelectionOwner(quint32 readerWindow);
    ~SelectionOwner() override;

    // Connects to the X server; call on the owner's thread.
    bool open();
    // Takes the selections with the formats; call on the owner's thread. The
    // number names this content in the reports about it.
    void serve(const QList<ClipboardFormat> &formats, bool alsoPrimary, quint64 content = 0);
    // Whether it still holds a selection with content to give.
    bool servesContent() const;

signals:
    // Another application asked about the content we serve now (named by
    // its number): reports reach the caller's thread later, when the next
    // content may be served already.
    void requested(quint64 content);
    // An application took (or began to take) the data of a format of it.
    void dataRequested(quint64 content);

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray data;
        qsizetype sent = 0;
        QDeadlineTimer deadline;
    };

    void dropIdleTransfers();
    void handleEvent(xcb_generic_event_t *event);
    void answer(const xcb_selection_request_event_t &request);
    bool endsOwnership(const xcb_selection_clear_event_t &clear) const;
    bool store(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target);
    void continueTransfer(const xcb_property_notify_event_t &notify);
    QByteArray dataFor(xcb_atom_t target);
    QList<xcb_atom_t> offeredTargets();
    xcb_atom_t atom(const QByteArray &name) { return m_atoms.atom(name); }
    QByteArray atomName(xcb_atom_t atom) { return m_atoms.name(atom); }
    xcb_timestamp_t serverTime();

    quint32 m_readerWindow;
    XcbConnection m_connection;
    xcb_window_t m_window = 0;
    // What is served, with the data already encoded and the server time
    // it was taken over at.
    struct Served {
        std::unique_ptr<ClipMimeData> content;
        QHash<xcb_atom_t, QByteArray> cache;
        xcb_timestamp_t since = 0;
    };
    void swapServed(Served &other);

    std::unique_ptr<ClipMimeData> m_content;
    QHash<xcb_atom_t, QByteArray> m_cache;
    xcb_timestamp_t m_ownedSince = 0;
    quint64 m_contentNumber = 0;
    // The content served before the current one: a paste that asks late, with
    // the time of its key, still gets what was there when the key was typed.
    Served m_previous;
    QList<xcb_atom_t> m_owned;
    // For each selection held, the sequence number of the request that took it.
    QHash<xcb_atom_t, unsigned> m_takenBy;
    QList<Transfer> m_transfers;
    XcbAtoms m_atoms;
    qsizetype m_pieceSize = 0;
};

} // namespace rovan
