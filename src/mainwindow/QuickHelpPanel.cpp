/*
 * Builds the quick-help frame, with its bold title and wrapping text, and a Minimize button at the
 * same place, a little larger, that is shown only while the frame is hidden. The panel filters
 * mouse events on the frame and both labels, so a left release anywhere on them emits
 * minimizeRequested, just as the button's click does. showHelp switches which of the two is
 * visible, and helpShown reads the frame's state.
 */
#include "QuickHelpPanel.h"

#include "help/HelpArea.h"

#include "mainwindow/NamedControl.h"
#include "mainwindow/StoredColour.h"
#include "mainwindow/Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace rovan {

namespace {
// Twips: a left of 8256 is 550 pixels and a top of 30 is 2 pixels.
constexpr int kLeft = 8256;
constexpr int kTop = 30;
constexpr quint32 kColouredButton = 0x00C0FFC0;
// The top bit is set and the value is neither highlight colour, so storedColour maps it to the
// palette's Button colour.
constexpr quint32 kButtonFace = 0x8000000F;
} // namespace

QuickHelpPanel::QuickHelpPanel(QWidget *window) : QObject(window)
{
    m_frame = addControl(
        window,
        {.objectName = "HelpFrame", .geometry = twipsRect(kLeft, kTop, 3650, 1560), .spoken = "Help"});
    fillBackground(m_frame, QColor(kHelpAreaColour));
    m_title = addControl<QLabel>(
        m_frame,
        {.objectName = "HelpLabel(0)", .geometry = twipsRect(60, 45, 3530, 255), .spoken = "Help title"});
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(kHelpTitlePoints);
    m_title->setFont(bold);
    m_text = addControl<QLabel>(
        m_frame,
        {.objectName = "HelpLabel(1)", .geometry = twipsRect(60, 300, 3530, 1215), .spoken = "Help text"});
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QWidget *part : {m_frame, static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_text)})
        part->installEventFilter(this);

    m_minimize = addControl<QPushButton>(
        window,
        {.objectName = "MinimizeBtn", .geometry = twipsRect(kLeft, kTop, 3660, 1584), .caption = "Minimize"});
    m_minimize->setFocusPolicy(Qt::NoFocus); // the button never keeps the focus or stays pressed
    m_minimize->setAutoFillBackground(true);
    m_minimize->hide();
    connect(m_minimize, &QPushButton::clicked, this, &QuickHelpPanel::minimizeRequested);
}

void QuickHelpPanel::showHelp(bool on)
{
    m_frame->setVisible(on);
    m_minimize->setVisible(!on);
}

bool QuickHelpPanel::helpShown() const
{
    // isHidden reads the frame's own flag, so the answer holds even while the window itself is not
    // shown.
    return !m_frame->isHidden();
}

void QuickHelpPanel::setColoured(bool coloured)
{
    QPalette look = m_minimize->palette();
    // The colour is resolved against a default QPalette, not the button's own palette.
    look.setColor(QPalette::Button, storedColour(coloured ? kColouredButton : kButtonFace, QPalette()));
    m_minimize->setPalette(look);
}

bool QuickHelpPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left release counts; returning true consumes it, so the frame and labels never see
    // it.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit minimizeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rovan
