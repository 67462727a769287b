#pragma once

#include "platform/Platform.h"
#include "settings/Startup.h"

#include <QHash>
#include <QObject>

namespace rovan {

// What pasting needs of the main window and the capture poller.
class PasteHost
{
public:
    virtual ~PasteHost() = default;
    virtual void pauseCapture() = 0;
    virtual void resumeCapture() = 0;
    // The application the user worked in last.
    virtual WindowId targetWindow() const = 0;
    virtual bool isOnTopMode() const = 0;
    virtual void minimizeMainWindow() = 0;
    // Whether Alt is down on the keyboard now.
    virtual bool isAltHeld() const = 0;
};

// Puts a stored clip back on the clipboard with all its formats and pastes it
// into the application the user worked in.
class PasteEngine : public QObject
{
    Q_OBJECT
public:
    PasteEngine(AppContext &context, Platform &platform, PasteHost &host, QObject *parent = nullptr);

    // A click on a slot (or its pasting key): Alt inverts the default paste
    // mode for this paste; a direct paste asked for with Alt down in
    // Indirect mode waits until Alt is released.
    void request(const QString &clipPath, bool altHeld);
    // The engine proper: restore, activate the target, type the keys.
    void pasteClipFile(const QString &clipPath);
    // The main window saw Alt come up.
    void altReleased() { m_altWaiting = false; }

    bool isBusy() const { return m_busy; }
    bool formFill() const { return m_formFill; }
    void setFormFill(bool on) { m_formFill = on; }
    void setTextOnly(bool on) { m_textOnly = on; }
    // Whether pasteClipFile types the paste keystroke (a request sets it
    // from the paste mode and Alt; bulk paste always types it).
    void setDirect(bool on) { m_direct = on; }
    void setOneShotPaste() { m_oneShot = true; }

    // The temporary folder attachments are restored into (tests point it elsewhere).
    QString tempFolder;

signals:
    // A paste ended: typed tells whether the paste keys went to the target.
    void pasteFinished(bool typed);

private:
    bool waitForAltRelease();
    QList<ClipboardFormat> restoreFormats(const QString &clipPath, bool *hasHtml);
    void addPictureCopy(const ClipboardFormat &picture, QList<ClipboardFormat> &formats, bool hasHtml);
    bool send(const QString &notation, bool wait);
    void processEvents();
    // Shift+Insert rather than Ctrl+V: the method chosen, or a terminal.
    bool pastesWithShiftInsert(WindowId target) const;

    AppContext &m_context;
    Platform &m_platform;
    PasteHost &m_host;
    bool m_busy = false;
    bool m_direct = true;
    bool m_oneShot = false;
    bool m_formFill = false;
    bool m_textOnly = false;
    bool m_altWaiting = false;
    int m_altNesting = 0;
    int m_altTicket = 0;
    // Target windows and whether they asked for the clipboard when they got
    // the focus: one that did not is not waited for again.
    QHash<WindowId, bool> m_asksWhenFocused;
};

} // namespace rovan
