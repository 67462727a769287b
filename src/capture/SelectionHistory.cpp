#include "SelectionHistory.h"

#include "CapturePoller.h"
#include "platform/PrimarySelection.h"
#include "settings/MoreSettings.h"
#include "store/ClipDataFile.h"

namespace rovan {

namespace {
// The text of a selection as a clip keeps it, without its terminating zero.
QByteArray textOf(const ClipboardContent &content)
{
    for (const ClipboardFormat &record : content.formats) {
        if (record.number == kFormatText)
            return record.data.endsWith('\0') ? record.data.chopped(1) : record.data;
    }
    return {};
}

// One text grown or shrunk from the other at either end.
bool grownOrShrunk(const QByteArray &before, const QByteArray &now)
{
    const QByteArray &longer = now.size() >= before.size() ? now : before;
    const QByteArray &shorter = now.size() >= before.size() ? before : now;
    return !shorter.isEmpty() && (longer.startsWith(shorter) || longer.endsWith(shorter));
}
} // namespace

SelectionHistory::SelectionHistory(PrimarySelection &selection, MoreSettings &settings, CapturePoller &poller,
                                   QObject *parent)
    : QObject(parent), m_selection(selection), m_settings(settings), m_poller(poller)
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &SelectionHistory::settled);
    connect(&m_settings, &MoreSettings::changed, this, &SelectionHistory::follow);
    follow();
}

void SelectionHistory::follow()
{
    if (!m_settings.keepSelectedText()) {
        m_settle.stop();
        return;
    }
    // The selection is watched from the first time the option is on.
    if (!m_watching)
        m_watching = m_selection.watchChanges([this] { changed(); });
    m_selection.setExcludedApplications(m_settings.excludedApplications());
}

void SelectionHistory::changed()
{
    if (m_settings.keepSelectedText())
        m_settle.start(kSettleMs);
}

void SelectionHistory::settled()
{
    if (!m_settings.keepSelectedText())
        return;
    // A button held down may still be selecting; a capture under way, a
    // paste or a held clip go first.
    if (m_selection.buttonHeld() || !m_poller.isRunning() || m_poller.isBusy() || m_poller.captureHeld()) {
        m_settle.start(kButtonCheckMs);
        return;
    }
    if (m_poller.captureOff())
        return;
    const ClipboardContent content = m_selection.readText();
    // The read let other events run: a paste, a held clip or a capture may
    // have begun meanwhile.
    if (!m_poller.isRunning() || m_poller.isBusy() || m_poller.captureHeld()) {
        m_settle.start(kButtonCheckMs);
        return;
    }
    if (content.key == m_lastKey)
        return;
    const QByteArray text = textOf(content);
    if (content.key.owner == 0 || content.marked || content.secret || content.excluded || content.unreadable ||
        text.isEmpty())
        return;
    m_lastKey = content.key;
    const QByteArray newest = newestClipText();
    if (text == m_lastText || text == newest) {
        emit selectionSkipped();
        return;
    }
    // Only the selection's own clip, still the newest, is replaced: a copy
    // stored since takes the newest place and stays.
    const bool replacing = m_lastSlot >= 0 && content.key.owner == m_lastOwner && m_lastKept.isValid() &&
                           m_lastKept.elapsed() < kGrowMs && m_poller.newestClipboardSlot() == m_lastSlot &&
                           newest == m_lastText && grownOrShrunk(m_lastText, text);
    const int slot = m_poller.storeSelection(content, replacing ? m_lastSlot : -1, m_lastText);
    if (slot < 0) {
        // Capture took its turn first: looked at again in a moment.
        if (m_poller.isBusy() || m_poller.captureHeld() || !m_poller.isRunning()) {
            m_lastKey = {};
            m_settle.start(kButtonCheckMs);
        }
        return;
    }
    m_lastText = text;
    m_lastOwner = content.key.owner;
    m_lastSlot = slot;
    m_lastKept.start();
    emit selectionKept(replacing);
}

QByteArray SelectionHistory::newestClipText() const
{
    const int slot = m_poller.newestClipboardSlot();
    return slot < 0 ? QByteArray() : m_poller.clipboardClipText(slot);
}

} // namespace rovan
