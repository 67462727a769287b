#include "ViewerController.h"

#include "OwnWindows.h"
#include "StateReport.h"

#include "capture/CapturePoller.h"
#include "mainwindow/ColumnDragDrop.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/SlotActions.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "mainwindow/StoredColour.h"
#include "mainwindow/Twips.h"
#include "paste/PasteEngine.h"
#include "platform/Platform.h"
#include "settings/Startup.h"
#include "viewer/ActionButtons.h"
#include "viewer/ClipViewer.h"
#include "viewer/Dialling.h"
#include "viewer/LaunchSettle.h"
#include "viewer/PhoneForm.h"

#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

namespace rovan {

namespace {
constexpr int kParkedOffset = 12000;
constexpr int kControlFrameMs = 100;
// The pointer may stray this far above the control panel before it counts as gone.
constexpr int kPanelTopSlack = 60;

const char *buttonName(ViewerAction action)
{
    switch (action) {
    case ViewerAction::Dial: return "Dial";
    case ViewerAction::GoTo: return "Go to";
    case ViewerAction::Email: return "Email";
    case ViewerAction::Run: return "Run";
    case ViewerAction::Open: return "Open";
    case ViewerAction::Strip: return "Strip";
    case ViewerAction::None: break;
    }
    return "";
}
} // namespace

ViewerController::ViewerController(AppContext &context, ColumnState &columns, EditWindow &edit,
                                   Platform &platform, SlotReleaseHandler &releases, CapturePoller &poller,
                                   PasteEngine &engine)
    : m_context(context), m_columns(columns), m_libraries(columns.libraries()), m_model(columns.model()),
      m_edit(edit), m_platform(platform),
      m_releases(releases),
      m_poller(poller), m_engine(engine), m_viewer(new ClipViewer(&edit)), m_buttons(new ActionButtons(&edit)),
      m_launchers(*platform.processes, context.folders.programFolder)
{
    // The viewer stands in the control panel's place; the panel waits below.
    showControlPanel(false);
    m_viewer->show(); // made after the window was shown
    m_controlFrameTimer.setObjectName(QStringLiteral("TimerControlFrame"));
    m_controlFrameTimer.setInterval(kControlFrameMs);
    connect(&m_controlFrameTimer, &QTimer::timeout, this, &ViewerController::watchControlPanel);
    connect(m_viewer, &ClipViewer::pointerMoved, this, [this] {
        showControlPanel(true);
        m_controlFrameTimer.start();
    });
    connect(&edit, &EditWindow::slotHovered, this, &ViewerController::slotHovered);
    // Over a header no slot is pointed at: the highlight goes, and the next
    // slot is read afresh; the drop targets go too.
    connect(&edit, &EditWindow::headerHovered, this, [this] {
        m_model.restoreHoverHighlight();
        m_model.previewed.kind = -1;
        m_edit.dropPanels().hideTrash();
        m_edit.dropPanels().hideBulkFrame();
    });
    connect(&m_model, &ColumnModel::actionButtonsHidden, m_buttons, &ActionButtons::hideAll);
    connect(m_buttons, &ActionButtons::released, this, &ViewerController::actionReleased);
    edit.dragDrop().watchDialButton(m_buttons->button(ViewerAction::Dial));
}

void ViewerController::showControlPanel(bool shown)
{
    QWidget &panel = m_edit.controlPanel();
    const int panelTop = ClipViewer::kTopTwips;
    panel.move(panel.x(), px(shown ? panelTop : panelTop + kParkedOffset));
    m_viewer->move(m_viewer->x(), px(shown ? panelTop + kParkedOffset : panelTop));
    if (shown)
        panel.raise();
}

void ViewerController::watchControlPanel()
{
    QWidget &panel = m_edit.controlPanel();
    const QRect area(panel.mapToGlobal(QPoint(0, -px(kPanelTopSlack))),
                     QSize(panel.width(), panel.height() + px(kPanelTopSlack)));
    if (area.contains(QCursor::pos()))
        return;
    showControlPanel(false);
    m_viewer->show(); // made after the window was shown
    m_controlFrameTimer.stop();
}

void ViewerController::slotHovered(ColumnKind kind, int slot, Qt::KeyboardModifiers modifiers)
{
    // Pointing at a slot sends the drop targets away again.
    DropPanels &panels = m_edit.dropPanels();
    panels.hideTrash();
    panels.hideTrash2();
    panels.hideBulkFrame();
    const bool shiftKeys = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    PreviewedSlot &previewed = m_model.previewed;
    if (shiftKeys || (previewed.kind == qint16(kind) && previewed.slot == slot))
        return;
    m_buttons->hideAll();
    if (!m_model.slotHoldsClip(kind, slot)) {
        if (previewed.kind == qint16(kind) && previewed.slot == -1)
            return;
        m_viewer->clear();
        m_model.restoreHoverHighlight();
        previewed = {qint16(kind), -1};
        return;
    }
    const SettingsRecord &settings = m_context.settings.record();
    const ClipPair files =
        slotClipFiles(kind, slot, m_context.folders, m_libraries, settings.currentPalette);
    const ViewerAction action = m_viewer->showDescription(files.description, settings.hideStripButtons == 1);
    m_buttons->showOver(action, m_edit.slotLabel(kind, slot));

    m_model.restoreHoverHighlight();
    SlotView view = m_model.slot(kind, slot);
    m_model.hover = {qint16(slot), qint16(kind), view.backColour};
    view.backColour = kHighlightColour;
    m_model.setSlot(kind, slot, view);
    previewed = {qint16(kind), qint16(slot)};
    emit previewShown(int(kind), slot, QLatin1String(buttonName(action)));
}

void ViewerController::actionReleased(ViewerAction action)
{
    m_edit.holdFocus();
    bool started = false;
    switch (action) {
    case ViewerAction::GoTo: started = m_launchers.openWebAddress(m_viewer->currentWebAddress()); break;
    case ViewerAction::Email: started = m_launchers.startEmail(m_viewer->text()); break;
    case ViewerAction::Run: started = m_launchers.runCommandLine(m_viewer->text()); break;
    case ViewerAction::Open: started = m_launchers.openPath(m_viewer->text()); break;
    case ViewerAction::Strip: m_releases.stripPaste(); return;
    case ViewerAction::Dial: dial(numberToDial()); return;
    case ViewerAction::None: return;
    }
    emit launched(action, started);
}

QString ViewerController::numberToDial() const
{
    return rovan::numberToDial(m_viewer->text());
}

void ViewerController::dial(const QString &number)
{
    PhoneForm form(*m_platform.serialPorts, *m_platform.sound, m_context.settings.record().modemPort, &m_edit);
    connect(&form, &PhoneForm::statusShown, this, &ViewerController::dialStatus);
    form.dial(number);
}

void ViewerController::startFavouriteProgram(int index)
{
    m_launchers.startFavouriteProgram(m_context.settings.record(), index);
}

bool ViewerController::waitForNewWindow(WindowId before)
{
    // The launch wait first, then a little longer for a program slow to come
    // up; the window keeps painting meanwhile, but takes no clicks or keys.
    const auto waitFor = [](int ms) {
        QEventLoop wait;
        QTimer::singleShot(ms, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    };
    waitFor(m_context.values.launchWaitMs);
    LaunchWatch watch;
    watch.foreground = [this] { return m_platform.windows->foregroundWindow(); };
    watch.eligible = [before](WindowId window) { return window != before && !isOwnWindow(window); };
    watch.wait = waitFor;
    return waitForSettledWindow(watch).has_value();
}

void ViewerController::editIn(const DragSource &drag, int program)
{
    // The drag's capture hold lasts until this returns: no clip moves meanwhile.
    const WindowId before = m_platform.windows->foregroundWindow();
    // With no program for the type nothing starts, and the targets stay in
    // view until the pointer moves on.
    const bool started = m_launchers.startFavouriteProgram(m_context.settings.record(), program + 1);
    // Only a window that came up after the launch gets the clip: the
    // application the user was in before must never receive it.
    const bool arrived = started && waitForNewWindow(before);
    if (!started)
        return;
    m_edit.dropPanels().hideAll();
    if (!arrived)
        return;
    m_poller.request(CapturePoller::FollowForeground);
    // The clip is looked up again: it is pasted wherever it is now, or not at all.
    const std::optional<int> slot = m_columns.resolve(drag.picked);
    if (!slot) {
        if (StateReport::enabled())
            StateReport::line("edit in gone");
        return;
    }
    m_engine.setOneShotPaste();
    m_releases.release(drag.picked.column, *slot, MouseButton::Left, false);
}

} // namespace rovan
