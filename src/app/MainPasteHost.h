/*
 * Declares the PasteHost the paste engine uses. It holds the edit window and the poller by
 * reference, so both must outlive it, and it takes its on-top answer from the onTopMode callback.
 */
#pragma once

#include "paste/PasteEngine.h"

#include <functional>

namespace rovan {

class CapturePoller;
class EditWindow;

// Pasting's view of the main window and the capture poller.
class MainPasteHost : public PasteHost
{
public:
    MainPasteHost(EditWindow &edit, CapturePoller &poller) : m_edit(edit), m_poller(poller) {}

    void pauseCapture() override;
    void resumeCapture() override;
    WindowId targetWindow() const override;
    // An empty onTopMode answers false.
    bool isOnTopMode() const override { return onTopMode && onTopMode(); }
    void minimizeMainWindow() override;
    bool isAltHeld() const override;

    std::function<bool()> onTopMode;

private:
    EditWindow &m_edit;
    CapturePoller &m_poller;
};

} // namespace rovan
