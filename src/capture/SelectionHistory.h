#pragma once

#include "platform/Clipboard.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace rovan {

class CapturePoller;
class MoreSettings;
class PrimarySelection;

// Keeps the text selected with the mouse as clips, while "Keep selected
// text" is on. A selection counts once it has stayed the same for a moment
// with no mouse button held, so a drag across a paragraph makes one clip; a
// selection grown or shrunk from the last one in the same application soon
// after replaces that clip; a selection already the newest clip is not kept
// twice. Storing goes through capture, as a copy does.
class SelectionHistory : public QObject
{
    Q_OBJECT
public:
    // How long a selection must stay unchanged, how often a held button is
    // looked at again, and how long a selection may grow into the last one.
    static constexpr int kSettleMs = 500;
    static constexpr int kButtonCheckMs = 100;
    static constexpr int kGrowMs = 5000;

    SelectionHistory(PrimarySelection &selection, MoreSettings &settings, CapturePoller &poller,
                     QObject *parent = nullptr);

signals:
    // A selection became a clip (replacing: it took the place of the last
    // selection clip), or was left as the newest clip already.
    void selectionKept(bool replacing);
    void selectionSkipped();

private:
    void follow();
    void changed();
    void settled();
    QByteArray newestClipText() const;

    PrimarySelection &m_selection;
    MoreSettings &m_settings;
    CapturePoller &m_poller;
    QTimer m_settle;
    bool m_watching = false;
    // The last selection kept: its text, owner, slot and when.
    QByteArray m_lastText;
    quint64 m_lastOwner = 0;
    int m_lastSlot = -1;
    QElapsedTimer m_lastKept;
    ClipboardKey m_lastKey;
};

} // namespace rovan
