#pragma once

#include "platform/Clipboard.h"

#include <QStringList>

#include <functional>

namespace rovan {

// The primary selection: the text selected with the mouse, which middle
// click and Shift+Insert paste in many programs. Only its text is read.
class PrimarySelection
{
public:
    PrimarySelection() = default;
    virtual ~PrimarySelection() = default;
    PrimarySelection(const PrimarySelection &) = delete;
    PrimarySelection &operator=(const PrimarySelection &) = delete;

    // Calls onChange (on this thread, from the event loop) whenever another
    // selection is made. False when changes cannot be watched.
    virtual bool watchChanges(std::function<void()> onChange) = 0;
    // Reads the text selected now (its key, and its text formats within the
    // clip bound), processing events while it waits, never longer than a few
    // seconds. Marked, secret and excluded as read() of the clipboard does.
    virtual ClipboardContent readText() = 0;
    // True while a mouse button is held down: the selection may still grow.
    // False where the desktop does not tell.
    virtual bool buttonHeld() = 0;
    // Applications whose selections are never read.
    virtual void setExcludedApplications(const QStringList &names) = 0;
};

} // namespace rovan
