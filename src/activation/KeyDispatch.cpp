/*
 * Turns a key released over the main window into at most one action, and maps pasting keys to
 * slots and columns. dispatchKeyRelease checks in a fixed order: a minimized window ignores every
 * key, then F1 and Space are tested, an open search box keeps all other keys but Escape and Enter,
 * and on-top mode passes only Escape. Arrows, Shift, Ctrl+G, Ctrl+L and the pasting keys come
 * last.
 */
#include "KeyDispatch.h"

#include <Qt>

namespace rovan {

namespace {
constexpr qint16 kClipboard = 1;
constexpr qint16 kGroup = 2;
constexpr qint16 kCentre = 3;
constexpr qint16 kPalette4 = 4;

// The left-hand end of the column round is palette 4 while it is shown, else the clipboard column.
qint16 leftHandColumn(bool palette4Shown)
{
    return palette4Shown ? kPalette4 : kClipboard;
}
} // namespace

int pastingKeySlot(int key)
{
    // Worked example: Key_C gives slot 2 and Key_3 gives 26 + 2 = 28.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A;
    if (key >= Qt::Key_1 && key <= Qt::Key_4)
        return 26 + key - Qt::Key_1;
    return -1;
}

qint16 pastingKeyColumnLeftOf(qint16 current, bool palette4Shown)
{
    // Going left runs group, centre, left-hand, group; a clipboard or palette 4 current both count
    // as the left-hand end.
    switch (current) {
    case kGroup: return kCentre;
    case kCentre: return leftHandColumn(palette4Shown);
    default: return kGroup; // from the clipboard or palette 4 column round to the right
    }
}

qint16 pastingKeyColumnRightOf(qint16 current, bool palette4Shown)
{
    // Going right runs the same three columns the other way round.
    switch (current) {
    case kGroup: return leftHandColumn(palette4Shown);
    case kCentre: return kGroup;
    default: return kCentre;
    }
}

KeyOutcome dispatchKeyRelease(const KeyRelease &release, const KeyContext &context)
{
    KeyOutcome outcome;
    if (context.minimized)
        return outcome;
    const int key = release.key;
    // Both flags are set on every outcome past the minimized check, even those left with no
    // action.
    outcome.clearAltWait = key == Qt::Key_Alt;
    outcome.stopBrowsing = context.browsing;
    const auto finish = [&outcome](KeyAction action) {
        outcome.action = action;
        return outcome;
    };
    if (key == Qt::Key_F1)
        return finish(KeyAction::ShowFaq);
    // The search box lies outside the floating window: Space opens it only
    // in the full window.
    if (key == Qt::Key_Space && !context.searchShown && !context.onTop)
        return finish(KeyAction::OpenFind);
    if (context.searchShown) {
        if (key == Qt::Key_Escape)
            return finish(KeyAction::CancelSearch);
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return finish(KeyAction::FindNext);
        return outcome; // the key belongs to the search box
    }
    if (key == Qt::Key_Escape && context.onTop)
        return finish(KeyAction::LeaveOnTop);
    if (key == Qt::Key_Escape && context.twoGroups)
        return finish(KeyAction::LeaveTwoGroups);
    if (context.onTop)
        return outcome;
    // With Shift or Alt also held, G and L fall through to pasting slots 6 and 11.
    const bool ctrlOnly = release.ctrl && !release.shift && !release.alt;
    switch (key) {
    case Qt::Key_Shift: return finish(context.twoGroups ? KeyAction::None : KeyAction::SwitchPalette);
    case Qt::Key_Left: return finish(KeyAction::MoveKeysLeft);
    case Qt::Key_Right: return finish(KeyAction::MoveKeysRight);
    case Qt::Key_Up: return finish(KeyAction::BrowseForward);
    case Qt::Key_Down: return finish(KeyAction::BrowseBack);
    case Qt::Key_Escape: return finish(KeyAction::Minimize);
    default: break;
    }
    if (ctrlOnly && key == Qt::Key_G)
        return finish(KeyAction::ChooseGroup);
    if (ctrlOnly && key == Qt::Key_L)
        return finish(KeyAction::ChooseLibrary);
    outcome.slot = pastingKeySlot(key);
    return outcome.slot < 0 ? outcome : finish(KeyAction::PasteSlot);
}

} // namespace rovan
