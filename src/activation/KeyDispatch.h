#pragma once

#include <QtGlobal>

namespace rovan {

// What the main window is doing when a key is released over it.
struct KeyContext {
    bool minimized = false;
    bool browsing = false;        // a run through the groups
    bool searchShown = false;
    bool onTop = false;
    bool twoGroups = false;
};

// A key release: a Qt key code and the Shift, Ctrl and Alt state.
struct KeyRelease {
    int key = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

enum class KeyAction {
    None,
    ShowFaq,
    OpenFind,
    CancelSearch,
    FindNext,
    LeaveOnTop,
    LeaveTwoGroups,
    SwitchPalette,
    MoveKeysLeft,
    MoveKeysRight,
    BrowseForward,
    BrowseBack,
    ChooseGroup,
    ChooseLibrary,
    Minimize,
    PasteSlot,
};

struct KeyOutcome {
    bool clearAltWait = false; // Alt let go: a paste waiting for it goes on
    bool stopBrowsing = false;
    KeyAction action = KeyAction::None;
    int slot = -1; // for PasteSlot
    bool operator==(const KeyOutcome &) const = default;
};

// The main window's remote control: what a released key does, in the order
// the window checks for it.
KeyOutcome dispatchKeyRelease(const KeyRelease &release, const KeyContext &context);

// The slot a pasting key stands for: A..Z slots 0..25, 1..4 (also on the
// keypad) slots 26..29; -1 for any other key.
int pastingKeySlot(int key);

// The column the pasting keys go to from a column (kind codes 1 clipboard,
// 2 group, 3 centre, 4 palette 4) with the left or right arrow. The left-hand
// column is palette 4 while it is shown; the moves wrap around.
qint16 pastingKeyColumnLeftOf(qint16 current, bool palette4Shown);
qint16 pastingKeyColumnRightOf(qint16 current, bool palette4Shown);

} // namespace rovan
