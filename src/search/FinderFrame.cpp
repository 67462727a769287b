#include "FinderFrame.h"

#include "mainwindow/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rovan {

namespace {
constexpr int kParkedOffset = 12000;

QLabel *label(QWidget *parent, const char *text, QRect place)
{
    auto *result = new QLabel(QLatin1String(text), parent);
    result->setGeometry(place);
    return result;
}
} // namespace

FinderFrame::FinderFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FinderFrame"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Search"));
    setGeometry(twipsRect(kLeft, kTop + kParkedOffset, kWidth, kHeight));
    label(this, "Find what:", twipsRect(90, 90, 2000, 260));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FinderText"));
    m_text->setAccessibleName(QStringLiteral("Find what"));
    m_text->setGeometry(twipsRect(90, 380, kWidth - 180, 330));
    m_text->installEventFilter(this);
    label(this, "To find and find next:", twipsRect(90, 800, 2300, 260));
    QLabel *enter = label(this, "Press ENTER", twipsRect(90, 1080, 2000, 300));
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelFindBtn"));
    m_cancel->setGeometry(twipsRect(kWidth - 1200, 1050, 1080, 360));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::released, this, &FinderFrame::cancelRequested);
    connect(m_text, &QLineEdit::textChanged, this, &FinderFrame::restartRequested);
}

bool FinderFrame::isShown() const
{
    return y() < px(kParkedOffset);
}

void FinderFrame::setShown(bool shown)
{
    move(px(kLeft), px(shown ? kTop : kTop + kParkedOffset));
    if (shown)
        raise();
}

bool FinderFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        m_text->selectAll();
        emit restartRequested();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace rovan
