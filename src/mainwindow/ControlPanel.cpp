#include "ControlPanel.h"

#include "ColumnModel.h"
#include "StoredColour.h"
#include "Twips.h"

#include <QPushButton>

namespace rovan {

namespace {
constexpr int kPanelLeft = 8256;
constexpr int kControlsTop = 2880;
constexpr int kControlsWidth = 3540;
constexpr int kControlsHeight = 2520;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kPasteGreen = 0x0000FF00;
const char *const kCaptureOnCaption = "Turn Clip Capture Off";
const char *const kCaptureOffCaption = "Turn Clip Capture On";

void paintButton(QPushButton *button, quint32 colour, const QColor &face)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour == kButtonFace ? face : storedColour(colour, palette));
    button->setPalette(palette);
}
} // namespace

ControlPanel::ControlPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ControlsFrame"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setGeometry(twipsRect(kPanelLeft, kControlsTop, kControlsWidth, kControlsHeight));

    m_captureButton = new QPushButton(QLatin1String(kCaptureOnCaption), this);
    m_captureButton->setObjectName(QStringLiteral("CaptureBtn"));
    m_captureButton->setGeometry(twipsRect(60, 60, kControlsWidth - 120, 360));
    m_captureButton->setAutoFillBackground(true);
    m_captureButton->setFocusPolicy(Qt::NoFocus);
    connect(m_captureButton, &QPushButton::released, this, &ControlPanel::captureToggleRequested);

    const char *captions[] = {"P", "F"};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(QLatin1String(captions[i]), this);
        button->setObjectName(QStringLiteral("PorFOption"));
        button->setGeometry(twipsRect(60 + 420 * i, 480, 360, 300));
        button->setAutoFillBackground(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSize(6);
        button->setFont(font);
        connect(button, &QPushButton::released, this, [this, i] { emit formFillChosen(i == 1); });
        m_pasteOrFill[i] = button;
    }
    showFormFill(false);
}

void ControlPanel::showCaptureOff(bool off)
{
    m_captureButton->setText(QLatin1String(off ? kCaptureOffCaption : kCaptureOnCaption));
    paintButton(m_captureButton, off ? kRed : kButtonFace, palette().color(QPalette::Button));
}

void ControlPanel::showFormFill(bool on)
{
    const QColor face = palette().color(QPalette::Button);
    paintButton(m_pasteOrFill[0], on ? kButtonFace : kPasteGreen, face);
    paintButton(m_pasteOrFill[1], on ? kRed : kButtonFace, face);
}

} // namespace rovan
