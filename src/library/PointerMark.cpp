/*
 * Draws a red arrow with a black outline that points left and fills the widget. The widget ignores
 * the mouse, so clicks reach what lies beneath it.
 */
#include "PointerMark.h"

#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QPainter>
#include <QPainterPath>

namespace rovan {

PointerMark::PointerMark(QWidget *parent) : QWidget(parent)
{
    setUpControl(this, {.objectName = "Pointer", .spoken = "Entry pointer"});
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(px(384), px(384));
}

void PointerMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel on every side, so the 1-pixel outline, which is centred on the path, is
    // not cut off at the widget's edge.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath arrow;
    // The tip sits at the left middle and the head rises to the top centre. The shaft spans 30% to
    // 70% of the height out to the right edge, and the outline returns through the bottom centre.
    arrow.moveTo(area.left(), area.center().y());
    arrow.lineTo(area.center().x(), area.top());
    arrow.lineTo(area.center().x(), area.top() + area.height() * 0.3);
    arrow.lineTo(area.right(), area.top() + area.height() * 0.3);
    arrow.lineTo(area.right(), area.top() + area.height() * 0.7);
    arrow.lineTo(area.center().x(), area.top() + area.height() * 0.7);
    arrow.lineTo(area.center().x(), area.bottom());
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawPath(arrow);
}

} // namespace rovan
