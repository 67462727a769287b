#pragma once

#include "platform/Clipboard.h"
#include "platform/FormatRegistry.h"

#include <QObject>
#include <QThread>

class QEventLoop;

namespace rovan {

class SelectionOwner;
class SelectionReader;

// The CLIPBOARD selection for capture. Reading happens on the reader's own
// thread and X connection; the caller waits with its events processed, so
// the window stays responsive while an owner is slow.
class X11Clipboard : public Clipboard
{
public:
    X11Clipboard();
    ~X11Clipboard() override;

    qint32 registerFormat(const QString &name) override { return m_registry.registerFormat(name); }
    bool hasMarker() override;
    void addMarker() override;
    void markSeen(const ClipboardKey &key) override { m_seen = key; }
    ClipboardContent read() override;
    void setReadAhead(bool on) override;
    void setExcludedApplications(const QStringList &names) override;
    bool watchChanges(std::function<void()> onChange) override;
    bool waitForRequest(int boundMs) override;
    bool waitForDataRequest(int boundMs) override;
    void setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary) override;

private:
    // The owner that serves restored clips, started at the first paste.
    bool startOwner();

    FormatRegistry m_registry;
    // Reports of requests count only for the content put there last.
    quint64 m_contentNumber = 0;
    int m_requests = 0;
    int m_dataRequests = 0;
    QEventLoop *m_dataRequestLoop = nullptr;
    QEventLoop *m_requestLoop = nullptr;
    quint32 m_readerWindow = 0;
    QThread m_thread;
    SelectionReader *m_reader = nullptr;
    QThread m_ownerThread;
    SelectionOwner *m_owner = nullptr;
    bool m_owning = false;
    QObject m_context; // delivers the reader's answers on this thread
    bool m_open = false;
    bool m_readAhead = false;
    ClipboardKey m_seen;
};

} // namespace rovan
