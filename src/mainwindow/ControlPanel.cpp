/*
 * Builds the control panel frame, places its menu buttons, capture switch and "P"/"F" pair at
 * fixed twip positions, and turns their presses into signals. The panel keeps only pointers to its
 * buttons: m_menu is indexed by menu index, and the slots no addMenuButton call fills (9 and 10)
 * stay null. The owner drives captions, colours and enabled state through the show and set
 * methods, which only repaint or relabel and emit nothing.
 */
#include "ControlPanel.h"

#include "ColumnModel.h"
#include "NamedControl.h"
#include "StoredColour.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPushButton>

namespace rovan {

namespace {
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kPasteGreen = 0x0000FF00;
constexpr quint32 kProgramGrey = 0x00C0C0C0;
constexpr quint32 kColouredPanel = 0x0080FFFF;
constexpr int kSwitchTop = 3300;
const char *const kCaptureOnCaption = "Turn Clip Capture Off";
const char *const kCaptureOffCaption = "Turn Clip Capture On";
const char *const kTwoGroupsCaption = "Two Groups";
const char *const kPaletteAndGroupCaption = "Pallete and Group";

// A colour equal to kButtonFace takes the face passed in, the panel's current button colour; any
// other value goes through storedColour against the button's own palette.
void paintButton(QPushButton *button, quint32 colour, const QColor &face)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour == kButtonFace ? face : storedColour(colour, palette));
    button->setPalette(palette);
}

// Filling the background lets the Button colour that paintButton sets be painted; with NoFocus, a
// click never moves keyboard focus onto the panel.
QPushButton *panelButton(QWidget *parent, const ControlSpec &spec)
{
    auto *button = addControl<QPushButton>(parent, spec);
    button->setAutoFillBackground(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

ControlPanel::ControlPanel(QWidget *parent) : QFrame(parent)
{
    setUpControl(this, {.objectName = "ControlsFrame",
                        .geometry = twipsRect(kLeft, kTop, kWidth, kHeight),
                        .spoken = "Control panel"});
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    // Arguments after the caption are left, top, width and height in twips; the buttons form two
    // columns, at left 60 and at left 1900.
    addMenuButton(Find, "Find", 60, 60, 1704, 730);
    addMenuButton(Help, "Help", 1900, 60, 1656, 336);
    addMenuButton(Upgrades, "Upgrades", 1900, 448, 1656, 336);
    addMenuButton(Options, "Options", 60, 836, 1704, 336);
    addMenuButton(1, "Prog 1", 60, 1224, 1704, 792);
    addMenuButton(2, "Prog 2", 1900, 1224, 1656, 792);
    addMenuButton(3, "Prog 3", 60, 2068, 1704, 792);
    addMenuButton(4, "Prog 4", 1900, 2068, 1656, 792);
    addMenuButton(TwoGroups, kTwoGroupsCaption, 60, 2912, 1704, 336);
    addMenuButton(SwitchPalette, "Switch Palette", 1900, 2912, 1656, 336);
    // Prog1 to Prog4 are indexes 1 to 4, the same ones the four "Prog" buttons were added under
    // just above.
    for (int i = Prog1; i <= Prog4; ++i)
        paintButton(m_menu[i], kProgramGrey, palette().color(QPalette::Button));

    // The capture switch lies below the menu, the form-fill switch beside it.
    m_captureButton = panelButton(this, {.objectName = "CaptureBtn",
                                         .geometry = twipsRect(60, kSwitchTop, 2700, 336),
                                         .caption = kCaptureOnCaption});
    // The capture switch signals on released, unlike the menu buttons, which signal on clicked.
    connect(m_captureButton, &QPushButton::released, this, &ControlPanel::captureToggleRequested);
    const char *captions[] = {"P", "F"};
    const char *spoken[] = {"Paste", "Form fill"};
    // Index 0 is "P" and index 1 is "F", 390 twips apart: "F" sits at left 2820 + 390 = 3210. The
    // lambda's captured i makes only "F" emit formFillChosen(true).
    for (int i = 0; i < 2; ++i) {
        QPushButton *button =
            panelButton(this, {.objectName = "PorFOption",
                               .geometry = twipsRect(2820 + 390 * i, kSwitchTop + 18, 360, 300),
                               .caption = captions[i],
                               .spoken = spoken[i]});
        QFont font = button->font();
        font.setPointSize(6);
        button->setFont(font);
        connect(button, &QPushButton::released, this, [this, i] { emit formFillChosen(i == 1); });
        m_pasteOrFill[i] = button;
    }
    // The panel starts with paste chosen: "P" green and "F" in the button face.
    showFormFill(false);
}

void ControlPanel::addMenuButton(int index, const char *caption, int left, int top, int width, int height)
{
    QPushButton *button = panelButton(
        this,
        {.objectName = "MainMenu", .geometry = twipsRect(left, top, width, height), .caption = caption});
    // Each menu button carries its menu index in the dynamic property "index" as well as in the
    // signal.
    button->setProperty("index", index);
    // Only the left button presses a menu button: a right release on it does nothing.
    connect(button, &QPushButton::clicked, this, [this, index] { emit menuPressed(index); });
    m_menu[index] = button;
}

void ControlPanel::showCaptureOff(bool off)
{
    m_captureButton->setText(QLatin1String(off ? kCaptureOffCaption : kCaptureOnCaption));
    // The red is set only while capture is off; turning it back on restores the panel's button
    // face.
    paintButton(m_captureButton, off ? kRed : kButtonFace, palette().color(QPalette::Button));
}

void ControlPanel::showFormFill(bool on)
{
    const QColor face = palette().color(QPalette::Button);
    // Exactly one of the pair is coloured at a time: "P" green for paste, or "F" red for form
    // fill.
    paintButton(m_pasteOrFill[0], on ? kButtonFace : kPasteGreen, face);
    paintButton(m_pasteOrFill[1], on ? kRed : kButtonFace, face);
}

void ControlPanel::setProgramNames(const std::array<QString, 4> &names)
{
    for (int i = 0; i < 4; ++i) {
        // names[0] goes on Prog1, so names[i] lands on menu index i + 1.
        m_menu[Prog1 + i]->setText(names[i]);
        // A named program is spoken by its caption; one without a name needs a spoken name.
        m_menu[Prog1 + i]->setAccessibleName(
            names[i].isEmpty() ? QStringLiteral("Favourite program %1").arg(i + 1) : QString());
    }
}

void ControlPanel::setColoured(bool coloured)
{
    QPalette look = palette();
    // Only the panel's Window colour changes; the buttons keep the colours paintButton gave them.
    look.setColor(QPalette::Window, storedColour(coloured ? kColouredPanel : kButtonFace, look));
    setPalette(look);
}

void ControlPanel::showTwoGroups(bool on)
{
    QPushButton *button = m_menu[TwoGroups];
    button->setText(QLatin1String(on ? kPaletteAndGroupCaption : kTwoGroupsCaption));
    // While two groups show, the centre column shows the second group instead of a palette, so
    // Switch Palette is disabled.
    m_menu[SwitchPalette]->setEnabled(!on);
}

void ControlPanel::applySmallFontLayout()
{
    // The height grows by px(10) from its current value and the width stays, so each further call
    // makes these four buttons taller again.
    for (int index : {1, 2, int(SwitchPalette), int(TwoGroups)}) {
        QPushButton *button = m_menu[index];
        button->resize(button->width(), button->height() + px(10));
    }
}

} // namespace rovan
