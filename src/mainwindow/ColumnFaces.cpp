/*
 * Builds two pairs of clickable face labels, one pair in the clipboard frame and one in the
 * palette 4 frame, each hidden until showCaptureOff or showIndirect makes that kind visible. Each
 * face is a painted disc with eyes and a downturned mouth, placed by twipsRect geometry. This
 * object filters the mouse events of all four labels: presses are swallowed, and a release turns
 * into captureToggleRequested or directPasteRequested, chosen by the label's object name.
 */
#include "ColumnFaces.h"

#include "NamedControl.h"
#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace rovan {

namespace {

constexpr int kFaceSize = 300;
constexpr int kRedFaceLeft = 2280;
// The yellow face sits one face width plus 30 to the left of the red one: 2280 - 300 - 30 = 1950.
constexpr int kIndirectFaceLeft = kRedFaceLeft - kFaceSize - 30;
constexpr int kFaceTop = 48;
const char *const kCaptureOffTip = " Clip capturing is turned off. Click to turn on. ";
// Indexed like the frames in the constructor: 0 for the clipboard frame, 1 for palette 4.
const char *const kIndirectTips[] = {" Indirect Paste Mode is selected. Click for direct. ",
                                     " Indirect Paste Mode is selected. Click for Direct.  "};

// A transparent square with a filled disc, two black eyes of radius size/10 at 33% and 67% across
// and 38% down, and an arc for the mouth.
QPixmap facePicture(int size, const QColor &colour)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel inset keeps the 1-pixel outline inside the square instead of clipped at its
    // edges.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    painter.setBrush(Qt::black);
    const double eye = size / 10.0;
    painter.drawEllipse(QPointF(size * 0.33, size * 0.38), eye, eye);
    painter.drawEllipse(QPointF(size * 0.67, size * 0.38), eye, eye);
    painter.setBrush(Qt::NoBrush);
    // The mouth's pen grows with the face but is never thinner than 1: size 24 gives 2, size 6
    // gives 1.
    painter.setPen(QPen(Qt::black, qMax(1.0, size / 12.0)));
    // Qt angles are in sixteenths of a degree; the arc runs from 20 to 160 degrees, the top of its
    // ellipse, so the mouth bows upwards.
    painter.drawArc(QRectF(size * 0.28, size * 0.62, size * 0.44, size * 0.3), 20 * 16, 140 * 16);
    return picture;
}

// A face speaks the state it shows; its tool tip, what a click does, is its description.
QLabel *face(QFrame *frame, const char *name, const char *spoken, const QPixmap &picture, int left,
             const char *tip)
{
    // The object name given here is what eventFilter later tests to tell the two kinds apart.
    auto *label = addControl<QLabel>(
        frame,
        {.objectName = name, .geometry = twipsRect(left, kFaceTop, kFaceSize, kFaceSize), .spoken = spoken});
    label->setPixmap(picture);
    label->setToolTip(QLatin1String(tip));
    // Every face starts hidden; only showCaptureOff and showIndirect show them.
    label->hide();
    return label;
}

} // namespace

ColumnFaces::ColumnFaces(QFrame *clipboardFrame, QFrame *palette4Frame) : QObject(clipboardFrame)
{
    const QPixmap red = facePicture(px(kFaceSize), QColor(220, 0, 0));
    const QPixmap yellow = facePicture(px(kFaceSize), QColor(255, 220, 0));
    QFrame *frames[] = {clipboardFrame, palette4Frame};
    // Index 0 is the clipboard frame and 1 palette 4, the same index redFrown and indirectFace
    // take.
    for (int i = 0; i < 2; ++i) {
        m_redFrowns[i] =
            face(frames[i], "RedFrown", "Clip capture is off", red, kRedFaceLeft, kCaptureOffTip);
        m_frowns[i] =
            face(frames[i], "Frown", "Indirect paste mode", yellow, kIndirectFaceLeft, kIndirectTips[i]);
        m_redFrowns[i]->installEventFilter(this);
        m_frowns[i]->installEventFilter(this);
    }
}

void ColumnFaces::showCaptureOff(bool off)
{
    // Both copies follow the one flag; raise keeps a shown face above widgets added to the frame
    // after it.
    for (QLabel *label : m_redFrowns) {
        label->setVisible(off);
        label->raise();
    }
}

void ColumnFaces::showIndirect(bool shown)
{
    for (QLabel *label : m_frowns) {
        label->setVisible(shown);
        label->raise();
    }
}

bool ColumnFaces::eventFilter(QObject *watched, QEvent *event)
{
    // Presses are consumed so neither the label nor its frame acts on them; only the release
    // decides.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // A release on a red face acts only for the left button, and is consumed either way; any
    // button released on a yellow face asks for direct paste.
    const bool red = watched->objectName() == QLatin1String("RedFrown");
    if (red && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit captureToggleRequested();
    else if (!red)
        emit directPasteRequested();
    return true;
}

} // namespace rovan
