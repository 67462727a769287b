/*
 * Moves the edit window between its normal layout and On Top Mode, in which one column stands
 * alone in a narrow topmost window. toggleFloat flips m_state.onTop and calls floatColumn or
 * returnColumn. floatColumn stores the window's place, its width and the column's left edge in
 * twips in m_state.saved, hides the other columns and takes the pasting keys off the floated
 * column; returnColumn restores the layout from saved. The left column holds either clipboard or
 * palette 4, and the other one is parked far below; showPalette4 swaps them and moves the pasting
 * keys along. Callbacks set by the program supply the screen size, activate the target window and
 * show the explanation.
 */
#include "WindowModeController.h"

#include "EditWindow.h"
#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QWindow>

namespace rovan {

namespace {
// 12000 twips is 800 pixels, far enough to park a column below sight; doubled, it is also the
// 24000-twip screen assumed while screenSizeTwips is unset.
constexpr int kParkedTop = 12000;
const char *const kFloatTip = " Click for full display. ";

// The exact inverse of px for whole pixels: 100 pixels is 1500 twips.
int twips(int pixels)
{
    return pixels * 15;
}

// Clipboard and palette 4 share the left column, so both count as one column here.
bool isLeftColumn(ColumnKind kind)
{
    return kind == ColumnKind::Clipboard || kind == ColumnKind::Palette4;
}

void setTopmost(QWidget &window, bool on)
{
    // On the existing window: recreating it would activate it.
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}
} // namespace

WindowModeController::WindowModeController(EditWindow &edit, ColumnModel &model) : m_edit(edit), m_model(model) {}

// The columns hidden while the given one floats; the default branch serves both left kinds.
QList<ColumnKind> WindowModeController::otherColumns(ColumnKind kind) const
{
    switch (kind) {
    case ColumnKind::Centre: return {ColumnKind::Clipboard, ColumnKind::Group};
    case ColumnKind::Group: return {ColumnKind::Clipboard, ColumnKind::Centre};
    default: return {ColumnKind::Centre, ColumnKind::Group};
    }
}

void WindowModeController::setHeaderTip(ColumnKind kind, const QString &tip)
{
    // Both left headers get the tip, whichever of the two is in view.
    if (isLeftColumn(kind)) {
        m_edit.header(ColumnKind::Clipboard)->setToolTip(tip);
        m_edit.header(ColumnKind::Palette4)->setToolTip(tip);
    } else {
        m_edit.header(kind)->setToolTip(tip);
    }
}

void WindowModeController::toggleFloat(ColumnKind kind)
{
    // Activating the target waits with the event loop running: a header
    // click meanwhile must not return a column that is half floated.
    if (m_changing)
        return;
    m_changing = true;
    m_state.onTop = !m_state.onTop;
    m_model.clearPreview();
    if (m_state.onTop)
        floatColumn(kind);
    else
        returnColumn();
    m_changing = false;
    // Emitted after m_changing is cleared, so a handler may call toggleFloat again.
    emit onTopChanged(m_state.onTop);
}

void WindowModeController::leaveOnTop()
{
    if (m_state.onTop)
        toggleFloat(columnKindOf(m_state.floated));
}

void WindowModeController::floatColumn(ColumnKind kind)
{
    QFrame *frame = m_edit.columnFrame(kind);
    PastingKeyColumn &keys = m_model.pastingKeys;
    if (isLeftColumn(kind)) {
        // When a left column floats, keys standing on the left column move to the centre column,
        // which the loop below then hides.
        if (keys.current == qint16(ColumnKind::Clipboard) || keys.current == qint16(ColumnKind::Palette4)) {
            keys.requested = qint16(ColumnKind::Centre);
            m_edit.pastingKeys().move();
        }
    } else {
        // A centre or group column loses its keys entirely; returnColumn places them back.
        m_edit.header(kind)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_edit.pastingKeys().remove();
    }
    const QPoint position = m_edit.pos();
    // Stored in twips, so a window at x 100 pixels saves a left of 1500.
    m_state.saved = SavedLayout{twips(position.y()), twips(position.x()), twips(m_edit.width()), twips(frame->x())};
    m_edit.setFixedWidth(px(kFloatingWidthTwips));
    // floatingWindowPlace works in twips, and its result is turned into pixels for the move.
    const QSize screen = screenSizeTwips ? screenSizeTwips() : QSize(kParkedTop * 2, kParkedTop * 2);
    const QPoint place = floatingWindowPlace(m_state.floatingPosition, screen,
                                             QSize(kFloatingWidthTwips, twips(m_edit.frameGeometry().height())));
    m_edit.move(px(place.x()), px(place.y()));
    if (!isLeftColumn(kind)) {
        // The floated centre or group frame moves to the window's left edge and on top of the
        // others.
        frame->move(0, frame->y());
        frame->raise();
    }
    for (ColumnKind other : otherColumns(kind))
        m_edit.columnFrame(other)->hide();
    // Palette 4 stands at top 0 only while it is shown, so only then is it in the way and hidden.
    if (!isLeftColumn(kind) && m_state.palette4Shown)
        m_edit.columnFrame(ColumnKind::Palette4)->hide();
    setHeaderTip(kind, QLatin1String(kFloatTip));
    setTopmost(m_edit, true);
    m_state.floated = floatedColumnOf(kind);
    // With the explanation shown, the target is activated a second time.
    if (activateTarget)
        activateTarget();
    // The explanation took the keyboard: the user's application gets it back.
    if (explainOnTopMode && explainOnTopMode() && activateTarget)
        activateTarget();
}

void WindowModeController::returnColumn()
{
    const ColumnKind kind = columnKindOf(m_state.floated);
    QFrame *frame = m_edit.columnFrame(kind);
    if (!isLeftColumn(kind))
        m_edit.header(kind)->setAlignment(Qt::AlignCenter);
    // Without a saved layout the window keeps its current width and place.
    if (m_state.saved) {
        m_edit.setFixedWidth(px(m_state.saved->width));
        m_edit.move(px(m_state.saved->left), px(m_state.saved->top));
        if (!isLeftColumn(kind))
            frame->move(px(m_state.saved->frameLeft), frame->y());
    }
    for (ColumnKind other : otherColumns(kind))
        m_edit.columnFrame(other)->show();
    // Palette 4 is always shown again; its top, set by showPalette4, decides whether it is in
    // view.
    m_edit.columnFrame(ColumnKind::Palette4)->show();
    m_state.saved.reset();
    setHeaderTip(kind, QString());
    setTopmost(m_edit, false);
    // Only a centre or group float removed the keys; a left float moved them, so nothing is placed
    // back for it.
    if (!isLeftColumn(kind))
        m_edit.pastingKeys().place();
    m_state.floated = FloatedColumn::None;
}

void WindowModeController::showPalette4(bool shown)
{
    m_state.palette4Shown = shown;
    QFrame *palette4 = m_edit.columnFrame(ColumnKind::Palette4);
    QFrame *clipboard = m_edit.columnFrame(ColumnKind::Clipboard);
    // Shown: palette 4 goes to y 0 and clipboard to y 800 pixels; hidden: the reverse.
    palette4->move(palette4->x(), shown ? 0 : px(kParkedTop));
    clipboard->move(clipboard->x(), shown ? px(kParkedTop) : 0);
    PastingKeyColumn &keys = m_model.pastingKeys;
    const ColumnKind from = shown ? ColumnKind::Clipboard : ColumnKind::Palette4;
    if (keys.current == qint16(from)) {
        keys.requested = qint16(shown ? ColumnKind::Palette4 : ColumnKind::Clipboard);
        m_edit.pastingKeys().move();
    }
    // The left column's content changed, so no slot counts as previewed.
    m_model.previewed.slot = -1;
}

} // namespace rovan
