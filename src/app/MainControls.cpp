/*
 * Routes what the user does on the main window outside the slots to the part that handles it.
 * Header releases toggle floating or open group choosers, and control-panel menu indices run
 * palette, search, two-group or callback actions. Released keys are turned into a KeyAction by
 * dispatchKeyRelease and then carried out here. A WindowModeController member holds the window
 * modes and calls back into this class for the screen size, target activation and the on-top
 * explanation. Every part is held by reference in Parts, so all of them must outlive this object.
 */
#include "MainControls.h"

#include "SearchController.h"
#include "activation/KeyDispatch.h"
#include "capture/CapturePoller.h"
#include "library/GroupControls.h"
#include "library/GroupLoading.h"
#include "library/GroupNavigator.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/OnTopExplanation.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "platform/Platform.h"
#include "settings/Startup.h"
#include "LibraryActions.h"

#include <QPushButton>

namespace rovan {

namespace {
// Frame colour given to the centre column when two groups are shown and coloured columns are on.
constexpr quint32 kSecondGroupFrame = 0x00FF8080;
}

MainControls::MainControls(const Parts &parts) : m_parts(parts), m_modes(parts.edit, parts.model)
{
    EditWindow &edit = parts.edit;
    // These lambdas capture this, so m_modes may only call them while this object lives; as a
    // member, m_modes does not outlive it.
    m_modes.screenSizeTwips = [this] { return m_parts.platform.screen->screenSizeTwips(); };
    m_modes.activateTarget = [this] { activateTarget(); };
    m_modes.explainOnTopMode = [this] { return explainOnTopMode(); };
    // The library choosers treat the column as floating exactly when the window is in on-top mode.
    parts.libraryActions.floatingColumn = [this] { return m_modes.isOnTop(); };

    connect(&edit, &EditWindow::headerPressed, &parts.navigator, &GroupNavigator::stopBrowsing);
    connect(&edit, &EditWindow::headerReleased, this, &MainControls::headerReleased);
    connect(&edit.controlPanel(), &ControlPanel::menuPressed, this, &MainControls::pressMenu);
    connect(&edit, &EditWindow::keyReleased, this, &MainControls::keyReleased);
    connect(&edit, &EditWindow::holdFocusGained, this, [this] {
        // From the first time the user works with the window on, the
        // program starts minimized (until turned off in the options).
        SettingsRecord &settings = m_parts.context.settings.record();
        // Once the flag is set, later focus gains change nothing, so a start-minimized setting the
        // user turns off afterwards stays off.
        if (settings.startMinimizedSet == 1)
            return;
        settings.startMinimizedSet = 1;
        settings.startMinimized = 1;
        m_parts.context.settings.save();
    });
}

void MainControls::activateTarget()
{
    // A zero target id means there is no target, and nothing is activated.
    if (const WindowId target = m_parts.poller.targetWindow())
        m_parts.platform.windows->showNormalAndActivate(target);
}

bool MainControls::explainOnTopMode()
{
    SettingsRecord &settings = m_parts.context.settings.record();
    // Returns false without showing anything once the flag is set. Otherwise it shows the dialog
    // and returns true, whether or not the user asks not to see it again.
    if (settings.onTopExplained == 1)
        return false;
    OnTopExplanation explanation(m_parts.edit.y(), &m_parts.edit);
    explanation.exec();
    if (explanation.dontShowAgain()) {
        settings.onTopExplained = 1;
        m_parts.context.settings.save();
    }
    return true;
}

void MainControls::headerReleased(ColumnKind kind, MouseButton button)
{
    if (button == MouseButton::Left) {
        // A left release toggles floating for any column kind. Only right releases reach the
        // switch below, and other buttons are ignored.
        m_modes.toggleFloat(kind);
        return;
    }
    if (button != MouseButton::Right)
        return;
    switch (kind) {
    // Right-clicking the clipboard header shows palette 4, and right-clicking the palette 4 header
    // hides it again.
    case ColumnKind::Clipboard: m_modes.showPalette4(true); break;
    case ColumnKind::Palette4: m_modes.showPalette4(false); break;
    case ColumnKind::Group:
        m_parts.libraryActions.chooseGroupOf(GroupColumn::Right);
        // In on-top mode the target application is activated again after the chooser is done.
        if (m_modes.isOnTop())
            activateTarget();
        break;
    case ColumnKind::Centre:
        // With one group the centre column holds a palette, so a right click there switches
        // palettes instead of choosing a group.
        if (m_parts.libraries.twoGroups) {
            m_parts.libraryActions.chooseGroupOf(GroupColumn::Centre);
            if (m_modes.isOnTop())
                activateTarget();
        } else {
            pressMenu(ControlPanel::SwitchPalette);
        }
        break;
    }
}

void MainControls::pressMenu(int index)
{
    // Every menu action first moves focus to the hidden holder and stops browsing.
    m_parts.edit.holdFocus();
    m_parts.navigator.stopBrowsing();
    switch (index) {
    case ControlPanel::SwitchPalette: switchPalette(); break;
    case ControlPanel::Find: m_parts.search.open(); break;
    case ControlPanel::TwoGroups: toggleTwoGroups(); break;
    case ControlPanel::Options:
        if (openOptions)
            openOptions();
        break;
    case ControlPanel::Help:
        if (openFaq)
            openFaq();
        break;
    case ControlPanel::Upgrades:
        if (openAbout)
            openAbout();
        break;
    // Literal indices 1 to 3, together with Prog4, are the favourite-program buttons. The index
    // itself is passed to the callback.
    case 1:
    case 2:
    case 3:
    case ControlPanel::Prog4:
        if (startFavouriteProgram)
            startFavouriteProgram(index);
        break;
    default: break;
    }
}

void MainControls::switchPalette()
{
    m_parts.model.hideActionButtons();
    SettingsRecord &settings = m_parts.context.settings.record();
    // Cycles through palettes 0, 1 and 2: from 2, (2 + 1) % 3 gives 0. The action buttons are
    // hidden first, and the setting is saved only after the column has reloaded.
    settings.currentPalette = qint16((settings.currentPalette + 1) % 3);
    m_parts.columns.loadPaletteColumn();
    m_parts.context.settings.save();
}

void MainControls::toggleTwoGroups()
{
    // The new state comes from LibraryState but is stored only at the end, by
    // columns.setTwoGroups, after the panel, the preview and the group controls have been
    // switched.
    const bool on = !m_parts.libraries.twoGroups;
    m_parts.edit.controlPanel().showTwoGroups(on);
    m_parts.model.clearPreview();
    if (on) {
        m_parts.groupControls.enableControlColumnChoice(true);
        if (m_parts.context.settings.record().colouredColumns == 1)
            m_parts.model.setFrameColour(ColumnKind::Centre, kSecondGroupFrame);
    } else {
        // When the mode is turned off, the right column is selected before the control-column
        // choice is disabled.
        m_parts.groupControls.selectRightColumn();
        m_parts.groupControls.enableControlColumnChoice(false);
    }
    m_parts.columns.setTwoGroups(on);
}

void MainControls::movePastingKeys(qint16 column)
{
    m_parts.model.pastingKeys.requested = column;
    m_parts.edit.pastingKeys().move();
}

void MainControls::keyReleased(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    // The letters and digits are named by the key, whatever the layout
    // types on it (a French 1 key types "&", a Russian A key a Cyrillic letter).
    const bool printable = key < Qt::Key_Escape;
    // Keys below Qt::Key_Escape are printable. A key that is already a pasting-key slot, or a
    // Latin A to Z, is kept. Any other printable key is replaced by the Latin character the
    // platform gives for its scan code, when there is one.
    if (printable && pastingKeySlot(key) < 0 && !(key >= Qt::Key_A && key <= Qt::Key_Z)) {
        if (const QChar latin = m_parts.platform.keyboard->latinCharacterOfKey(nativeScanCode); !latin.isNull())
            key = latin.unicode();
    }
    // dispatchKeyRelease decides the outcome from this snapshot of the window's state together
    // with the key.
    KeyContext context;
    context.minimized = m_parts.edit.isMinimized();
    context.browsing = m_parts.navigator.isRunning();
    context.searchShown = m_parts.search.isShown();
    context.onTop = m_modes.isOnTop();
    context.twoGroups = m_parts.libraries.twoGroups;
    const KeyRelease release{key, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                             modifiers.testFlag(Qt::AltModifier)};
    const KeyOutcome outcome = dispatchKeyRelease(release, context);
    // Browsing stops before the action runs, whichever action it is.
    if (outcome.stopBrowsing)
        m_parts.navigator.stopBrowsing();
    // Palette 4's visibility and the keys' current column are read once here. The left and right
    // moves use them to find the neighbouring column.
    const bool palette4 = m_modes.state().palette4Shown;
    const qint16 keys = m_parts.model.pastingKeys.current;
    switch (outcome.action) {
    case KeyAction::None: break;
    case KeyAction::ShowFaq:
        if (openFaq)
            openFaq();
        break;
    // These actions go through pressMenu, so focus and browsing are handled as they are for the
    // buttons.
    case KeyAction::OpenFind: pressMenu(ControlPanel::Find); break;
    case KeyAction::CancelSearch: m_parts.search.cancel(); break;
    case KeyAction::FindNext: m_parts.search.findNext(); break;
    case KeyAction::LeaveOnTop: m_modes.leaveOnTop(); break;
    case KeyAction::LeaveTwoGroups: pressMenu(ControlPanel::TwoGroups); break;
    case KeyAction::SwitchPalette: pressMenu(ControlPanel::SwitchPalette); break;
    case KeyAction::MoveKeysLeft: movePastingKeys(pastingKeyColumnLeftOf(keys, palette4)); break;
    case KeyAction::MoveKeysRight: movePastingKeys(pastingKeyColumnRightOf(keys, palette4)); break;
    case KeyAction::BrowseForward: m_parts.navigator.step(BrowseDirection::Forward); break;
    case KeyAction::BrowseBack: m_parts.navigator.step(BrowseDirection::Backward); break;
    case KeyAction::ChooseGroup: m_parts.libraryActions.chooseGroup(); break;
    case KeyAction::ChooseLibrary: m_parts.libraryActions.chooseLibrary(); break;
    case KeyAction::Minimize: m_parts.edit.showMinimized(); break;
    case KeyAction::PasteSlot:
        // The pasting keys' column number is used as the ColumnKind whose slot is pasted, and the
        // Alt state is passed on.
        m_parts.slotReleases.release(ColumnKind(keys), outcome.slot, MouseButton::Left, release.alt);
        break;
    }
}

} // namespace rovan
