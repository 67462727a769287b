#pragma once

#include "platform/Clipboard.h"
#include "platform/FormatRegistry.h"

#include <QObject>
#include <QThread>

namespace rovan {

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
    void setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary) override;

private:
    FormatRegistry m_registry;
    QThread m_thread;
    SelectionReader *m_reader = nullptr;
    QObject m_context; // delivers the reader's answers on this thread
    bool m_open = false;
    ClipboardKey m_seen;
};

} // namespace rovan
