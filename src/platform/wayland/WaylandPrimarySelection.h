#pragma once

#include "platform/PrimarySelection.h"

namespace rovan {

class WaylandClipboard;

// The primary selection through the clipboard's data-control device. The
// compositor does not tell a client about mouse buttons, so a selection
// counts once it has stayed the same for a moment.
class WaylandPrimarySelection : public PrimarySelection
{
public:
    explicit WaylandPrimarySelection(WaylandClipboard &clipboard) : m_clipboard(clipboard) {}

    bool watchChanges(std::function<void()> onChange) override;
    ClipboardContent readText() override;
    bool buttonHeld() override { return false; }
    void setExcludedApplications(const QStringList &names) override;

private:
    WaylandClipboard &m_clipboard;
};

} // namespace rovan
