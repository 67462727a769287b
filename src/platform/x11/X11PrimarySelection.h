#pragma once

#include "platform/FormatRegistry.h"
#include "platform/PrimarySelection.h"

#include <QObject>
#include <QThread>

namespace rovan {

class SelectionReader;

// The PRIMARY selection, read on a thread and X connection of its own,
// both made when the selection is first watched: a program that keeps no
// selections pays nothing for it.
class X11PrimarySelection : public PrimarySelection
{
public:
    X11PrimarySelection();
    ~X11PrimarySelection() override;

    bool watchChanges(std::function<void()> onChange) override;
    ClipboardContent readText() override;
    bool buttonHeld() override;
    void setExcludedApplications(const QStringList &names) override;

private:
    bool open();

    FormatRegistry m_registry; // text formats need no registered numbers
    QThread m_thread;
    SelectionReader *m_reader = nullptr;
    QObject m_context; // delivers the reader's answers on this thread
    bool m_open = false;
    QStringList m_excluded;
};

} // namespace rovan
