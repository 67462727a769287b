#pragma once

#include "help/HelpRoutine.h"
#include "mainwindow/ColumnModel.h"

#include <functional>

namespace rovan {

// What the main window's help texts depend on.
struct MainHelpState {
    bool twoGroups = false;
    // A slot holds a clip when its caption is not empty.
    std::function<bool(ColumnKind kind, int slot)> slotHasClip;
};

// The main window's help for a key and index (the slot for the slot keys,
// the button for "mainmenu", 0 otherwise); none for a key without help.
std::optional<HelpText> mainWindowHelp(const QString &key, int index, const MainHelpState &state);

// The main window's help routine: as every window's, and silent while quick
// help is off.
class MainHelp
{
public:
    using StateSource = std::function<MainHelpState()>;
    using OffSource = std::function<bool()>;
    MainHelp(StateSource state, OffSource helpOff);

    std::optional<HelpText> show(const QString &key, int index);
    void reset() { m_routine.reset(); }

    // What the help area shows while a clip or a column is dragged: the
    // remembered key stays, so pointing at the same control afterwards
    // changes nothing.
    static HelpText whileDragging();

private:
    OffSource m_helpOff;
    HelpRoutine m_routine;
};

} // namespace rovan
