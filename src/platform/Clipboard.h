#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace rovan {

// One clipboard format as a clip data file stores it: predefined formats
// (1 text, 8 picture, 15 file list) have no name; others carry their name and
// a registered number.
struct ClipboardFormat {
    qint32 number = 0;
    QString name;
    QByteArray data;
    bool operator==(const ClipboardFormat &) const = default;
};

// Identifies one content of the clipboard (one change of its owner).
struct ClipboardKey {
    quint64 owner = 0;
    quint64 timestamp = 0;
    quint64 change = 0; // counts changes where owner and time may repeat
    bool operator==(const ClipboardKey &) const = default;
};

struct ClipboardContent {
    ClipboardKey key;
    QList<ClipboardFormat> formats; // in the order the owner offers them
    bool marked = false;            // carries the program's own marker
    bool secret = false;            // a password manager marked it secret: never stored
    bool excluded = false;          // copied in an application the user excluded: not read
    bool unreadable = false;        // the owner did not say what it offers
    bool superseded = false;        // the owner changed while it was read: read again
    bool cutOff = false;            // formats beyond the size bound were left out
};

// A clip keeps at most this much of its owner's data: formats that would
// take it further are left out. Reading holds the data in memory, so this
// bounds the memory a copy can take as well.
inline constexpr qint64 kClipBudgetBytes = 64 * 1024 * 1024;

// The system clipboard as capture sees it.
class Clipboard
{
public:
    Clipboard() = default;
    virtual ~Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    // The process-wide number of a format name (0xC000 upward).
    virtual qint32 registerFormat(const QString &name) = 0;
    // True when the content now on the clipboard was seen before (it carries
    // the own marker), or when the clipboard is empty: nothing to capture.
    virtual bool hasMarker() = 0;
    // Remembers the content now on the clipboard as seen.
    virtual void addMarker() = 0;
    // Remembers one content read earlier as seen.
    virtual void markSeen(const ClipboardKey &key) = 0;
    // Puts a clip's formats on the clipboard with the own marker, and on the
    // primary selection too when asked (programs that paste with
    // Shift+Insert read that one). The program serves them until another
    // application copies; it never waits for an application to fetch them.
    virtual void setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary) = 0;
    // Reads every format of the current content. Processes events while it
    // waits and never waits longer than a few seconds; a format that does not
    // arrive in time is left out.
    virtual ClipboardContent read() = 0;
    // Asks the clipboard to read each new content as soon as it comes and
    // keep it for read(), in order, while capture is on; a clipboard that
    // cannot does nothing. read() then hands the oldest content kept.
    virtual void setReadAhead(bool on) { (void)on; }
    // Applications whose copies are never read beyond what they offer (see
    // namesApplication() for how a name matches); read() then hands their
    // contents marked excluded.
    virtual void setExcludedApplications(const QStringList &names) = 0;
    // Calls onChange (on this thread, from the event loop) whenever another
    // content comes on the clipboard. False when changes cannot be watched:
    // the caller then looks on its own, once a second.
    virtual bool watchChanges(std::function<void()> onChange) = 0;
    // Waits, processing events, until an application asks for the content
    // put there last (applications ask when they gain the keyboard focus), at
    // most boundMs. True when one asked.
    virtual bool waitForRequest(int boundMs) = 0;
    // Waits the same way until an application has taken the data of the
    // content put there last (a paste reads it) and asks no more for a
    // moment, at most boundMs. True when one took it.
    virtual bool waitForDataRequest(int boundMs) = 0;
    // Called (on this thread, from the event loop) when a clipboard that
    // reconnects on its own loses its connection and when it has it back.
    std::function<void(bool connected)> onConnectionChanged;
};

} // namespace rovan
