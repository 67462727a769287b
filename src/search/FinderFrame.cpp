/*
 * Builds the search panel in twips: a "Find what" field, two hint labels (the second bold) and a
 * Cancel button. The panel is never hidden. Instead it is moved far below its place, and isShown
 * reads only its vertical position, so setShown is the one way to change that state. Editing the
 * field, or releasing a click in it, emits restartRequested, so the next search starts over.
 * Releasing Cancel emits cancelRequested.
 */
#include "FinderFrame.h"

#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rovan {

namespace {
// Twips added below kTop to park the panel out of view. isShown treats any y below px of this
// offset as shown.
constexpr int kParkedOffset = 12000;
} // namespace

FinderFrame::FinderFrame(QWidget *parent) : QFrame(parent)
{
    setUpControl(this, {.objectName = "FinderFrame",
                        .geometry = twipsRect(kLeft, kTop + kParkedOffset, kWidth, kHeight),
                        .spoken = "Search"});
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    addControl<QLabel>(this, {.geometry = twipsRect(90, 90, 2000, 260), .caption = "Find what:"});
    m_text = addControl<QLineEdit>(this, {.objectName = "FinderText",
                                          .geometry = twipsRect(90, 380, kWidth - 180, 330),
                                          .spoken = "Find what"});
    // The frame filters the field's events to catch mouse releases in eventFilter.
    m_text->installEventFilter(this);
    addControl<QLabel>(this,
                       {.geometry = twipsRect(90, 800, 2300, 260), .caption = "To find and find next:"});
    auto *enter =
        addControl<QLabel>(this, {.geometry = twipsRect(90, 1080, 2000, 300), .caption = "Press ENTER"});
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    m_cancel = addControl<QPushButton>(this, {.objectName = "CancelFindBtn",
                                              .geometry = twipsRect(kWidth - 1200, 1050, 1080, 360),
                                              .caption = "Cancel"});
    // The button never takes keyboard focus, so keys keep going to the text field after a click on
    // Cancel.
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
    // Raising only when shown puts the panel above the widgets that share its place.
    move(px(kLeft), px(shown ? kTop : kTop + kParkedOffset));
    if (shown)
        raise();
}

bool FinderFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        // Selecting everything makes the next typed text replace the old search text.
        m_text->selectAll();
        emit restartRequested();
    }
    // The release is not consumed, so the line edit still handles the click itself.
    return QFrame::eventFilter(watched, event);
}

} // namespace rovan
