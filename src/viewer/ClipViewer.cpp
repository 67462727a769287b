#include "ClipViewer.h"

#include "FitPicture.h"
#include "PreviewReader.h"
#include "mainwindow/LabelLook.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"
#include "platform/ScreenInfo.h"
#include "store/DescriptionFile.h"

#include <QBuffer>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>

namespace rovan {

ClipViewer::ClipViewer(QWidget *window) : QWidget(window)
{
    setUpControl(this, {.objectName = "ClipViewer",
                        .geometry = twipsRect(kLeftTwips, kTopTwips, kWidthTwips, kHeightTwips),
                        .spoken = "Clip viewer"});
    const QRect whole(QPoint(0, 0), size());

    // The previewed text is the label's description: its name says what it is.
    m_label = borderedLabel(this, {.objectName = "Label1", .geometry = whole, .spoken = "Clip preview"});
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A clip's text is shown as it is, never read as markup.
    m_label->setTextFormat(Qt::PlainText);

    m_pictureBox =
        addControl<QFrame>(this, {.objectName = "Picture1", .geometry = whole, .spoken = "Picture box"});
    m_pictureBox->setFrameShape(QFrame::Box);
    m_pictureBox->setLineWidth(1);
    m_pictureBox->setAutoFillBackground(true);
    m_pictureBox->hide();

    m_image = addControl<QLabel>(m_pictureBox, {.objectName = "Image1", .spoken = "Clip picture"});
    m_image->setScaledContents(true);
    // The picture, scaled to the whole control, covers it: nothing beneath
    // is painted first.
    m_image->setAttribute(Qt::WA_OpaquePaintEvent);

    for (QWidget *control : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_pictureBox),
                             static_cast<QWidget *>(m_image)}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

ViewerAction ClipViewer::showDescription(const QString &descriptionPath, bool hideStripButtons)
{
    const ClipPreview preview = readClipPreview(descriptionPath);
    if (preview.kind == ClipPreview::Kind::Picture) {
        showPicture(preview.picture);
        return ViewerAction::None;
    }
    return showPreviewText(preview.text, hideStripButtons);
}

ViewerAction ClipViewer::showPreviewText(const QString &text, bool hideStripButtons)
{
    const ViewerAction action = detectAction(text, hideStripButtons);
    if (action != ViewerAction::GoTo) {
        showText(text);
        return action;
    }
    m_webAddress = text;
    showText(widerThanLabel(text) ? wrappable(text) : text);
    return action;
}

bool ClipViewer::widerThanLabel(const QString &text) const
{
    const int widthTwips = window()->fontMetrics().horizontalAdvance(text) * kTwipsPerPixel;
    return widthTwips > m_label->width() * kTwipsPerPixel - kWrapMarginTwips;
}

bool ClipViewer::showPicture(const QByteArray &jpeg)
{
    // The box stays up from one picture to the next: hiding it in between
    // would repaint the text beneath for nothing.
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize natural = reader.size();
    QSize box = m_pictureBox->contentsRect().size();
    if (box.isEmpty())
        box = m_pictureBox->size();
    const QRect fitted = fitPictureRect(natural, box);
    // A thumbnail a little larger than the box is decoded whole and the image
    // control scales it as it paints (scaled decoding costs more than it
    // saves); one that claims to be far larger, as only a damaged header
    // would, is decoded straight at the size shown, so it costs no more
    // memory than the box.
    const bool huge = natural.width() > 4 * box.width() || natural.height() > 4 * box.height();
    if (natural.isValid() && huge)
        reader.setScaledSize(fitted.size());
    const QImage picture = natural.isEmpty() ? QImage() : reader.read();
    if (picture.isNull()) {
        showText(QLatin1String(kMissingDescription));
        return false;
    }
    if (!m_label->text().isEmpty())
        showDescribedText(m_label, QString());
    m_image->setPixmap(QPixmap::fromImage(picture));
    m_image->setGeometry(fitted.translated(m_pictureBox->contentsRect().topLeft()));
    m_pictureBox->show();
    return true;
}

void ClipViewer::showText(const QString &text)
{
    m_pictureBox->hide();
    showDescribedText(m_label, text);
}

void ClipViewer::clear()
{
    showText(QString());
}

void ClipViewer::setBold(bool bold)
{
    QFont font = m_label->font();
    font.setBold(bold);
    m_label->setFont(font);
}

QString ClipViewer::text() const
{
    return m_label->text();
}

bool ClipViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    const auto *move = static_cast<QMouseEvent *>(event);
    if (!(move->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        m_pictureBox->setCursor(Qt::ArrowCursor);
        m_image->setCursor(Qt::ArrowCursor);
        emit pointerMoved();
    }
    // Taken here, so a move over the image is not passed on to the picture
    // box and counted twice.
    return true;
}

} // namespace rovan
