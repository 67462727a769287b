/*
 * Builds EdgeForm as a frameless, always-on-top tool window that is exactly the size of its one
 * button, WinBtn. An event filter on the button turns each mouse release into winBtnReleased.
 * showAt moves the window to the given top-left corner, keeps its fixed size, and raises it.
 */
#include "EdgeForm.h"

#include "EdgeGeometry.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QEvent>
#include <QPushButton>

namespace rovan {

EdgeForm::EdgeForm()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("EdgeForm"));
    setAccessibleName(QStringLiteral("Clipboard"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_winBtn =
        addControl<QPushButton>(this, {.objectName = QStringLiteral("WinBtn"),
                                       .geometry = twipsRect(0, 0, kEdgeButtonWidth, kEdgeButtonHeight),
                                       .caption = QStringLiteral("Clipboard")});
    m_winBtn->setFocusPolicy(Qt::NoFocus);
    // Every button counts, as a mouse-up does; the release still reaches the
    // button so it is drawn let go.
    m_winBtn->installEventFilter(this);
    // The window keeps the button's size, so showAt uses only the top-left corner of the rectangle
    // it is given and ignores its size.
    setFixedSize(m_winBtn->size());
}

void EdgeForm::showAt(const QRect &place)
{
    setGeometry(QRect(place.topLeft(), size()));
    show();
    raise();
}

bool EdgeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_winBtn && event->type() == QEvent::MouseButtonRelease)
        emit winBtnReleased();
    return QWidget::eventFilter(watched, event);
}

} // namespace rovan
