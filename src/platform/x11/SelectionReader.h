#pragma once

#include "platform/Clipboard.h"
#include "platform/FormatRegistry.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>

#include <optional>

#include "XcbAtoms.h"
#include "XcbConnection.h"
#include "XcbReply.h"

namespace rovan {

// Reads a selection (CLIPBOARD, or PRIMARY: what is selected with the
// mouse) on an X connection of its own, and follows its changes through
// XFixes. Lives on a thread of its own: a slow or silent
// owner never holds up the user interface. Every wait is bounded.
class SelectionReader : public QObject
{
    Q_OBJECT
public:
    // textOnly: text formats alone are read, others are ignored.
    explicit SelectionReader(FormatRegistry &registry, QByteArray selection = "CLIPBOARD", bool textOnly = false);
    ~SelectionReader() override;

    // Connects to the X server; call on the reader's thread.
    bool open();
    // The content now on the clipboard; owner 0 when nobody owns it.
    ClipboardKey currentKey() const;
    // Reads every target of the current content; call on the reader's thread.
    ClipboardContent readContent();
    // Ends a read under way at its next step (any thread): the program is ending.
    void stop() { m_stopping = true; }
    // True when the server tells about selection changes (XFixes).
    bool watchesChanges() const { return m_xfixesEvent != 0; }
    // The reader's own window, which asks owners for their data.
    quint32 window() const { return m_window; }

    // Reading ahead (any thread): each new content is read the moment its
    // change is told, into a queue that capture takes from in order, so an
    // owner that changes faster than clips are stored loses nothing.
    void setReadAhead(bool on);
    bool hasQueued() const;
    std::optional<ClipboardContent> takeQueued();
    void dropQueued();
    // Reads every content not read yet into the queue; reader's thread.
    void readAhead();
    // Applications whose copies are not read (any thread).
    void setExcludedApplications(const QStringList &names);
    // True while a mouse button is held down (any thread).
    bool pointerButtonHeld();

signals:
    // Another content came on the clipboard (emitted on the reader's thread).
    void changed();

private:
    void handleEvent(xcb_generic_event_t *event);
    // Waits for an event that the match accepts; other events are handled.
    bool waitFor(const XcbConnection::EventMatch &match, const QDeadlineTimer &deadline);
    std::optional<QByteArray> fetch(const QByteArray &target, quint32 time, QDeadlineTimer &overall);
    std::optional<QByteArray> readIncremental(QDeadlineTimer &overall, qint64 announced);
    XcbReply<xcb_get_property_reply_t> takeProperty();
    quint32 atom(const QByteArray &name) { return m_atoms.atom(name); }
    QByteArray atomName(quint32 atom) { return m_atoms.name(atom); }
    void setKey(quint64 owner, quint64 timestamp);
    // The owner's window class and instance; an owner's unmapped helper
    // window has none, and the window in front tells then.
    QStringList ownerIdentities(quint32 owner);
    QStringList windowClass(quint32 window);
    QStringList excludedNames() const;
    void rememberOwnerIdentities(quint32 owner);
    bool excludedOwner(const ClipboardKey &key);

    FormatRegistry &m_registry;
    XcbConnection m_connection;
    quint32 m_window = 0;
    QByteArray m_selectionName;
    bool m_textOnly = false;
    quint32 m_selection = 0;
    quint32 m_property = 0;
    quint32 m_incr = 0;
    quint8 m_xfixesEvent = 0;
    XcbAtoms m_atoms;
    std::atomic<bool> m_stopping = false;
    qint64 m_budget = 0;   // what the read under way may still take
    bool m_cutOff = false; // a target was left out for its size
    ClipboardKey m_readKey;      // the content the read under way is for
    bool m_answeredLate = false; // an answer came after its content was replaced
    mutable QMutex m_keyMutex;
    ClipboardKey m_key;

    mutable QMutex m_excludedMutex;
    QStringList m_excluded;
    quint32 m_activeWindowAtom = 0;
    // Who made the latest change, as known when it came.
    ClipboardKey m_identitiesKey;
    QStringList m_ownerIdentities;

    std::atomic<bool> m_readAhead = false;
    bool m_readAheadPosted = false; // a readAhead() call waits in the event queue
    ClipboardKey m_lastQueued;      // the newest content read ahead
    mutable QMutex m_queueMutex;
    QList<ClipboardContent> m_queue;
    qint64 m_queuedBytes = 0;
};

} // namespace rovan
