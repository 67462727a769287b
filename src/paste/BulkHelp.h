#pragma once

#include "help/HelpRoutine.h"

#include <QString>

namespace rovan {

// The quick help of the bulk paste window: a title and a text for the key
// the control under the mouse sends.
class BulkHelp
{
public:
    BulkHelp();

    // Shows the help of key. False when nothing changes: the key is the one
    // shown last, or unknown (it is remembered all the same).
    bool show(const QString &key);
    // Forgets the last key, as the window opens.
    void reset() { m_routine.reset(); }

    const QString &title() const { return m_shown.title; }
    const QString &text() const { return m_shown.text; }

private:
    HelpRoutine m_routine;
    HelpText m_shown;
};

} // namespace rovan
