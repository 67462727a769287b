#pragma once

#include <QFrame>

#include <array>

class QPushButton;

namespace rovan {

// The control panel "ControlsFrame": the menu buttons "MainMenu", the
// capture switch and the form-fill switch "P" / "F". It shares its place
// with the viewer.
class ControlPanel : public QFrame
{
    Q_OBJECT
public:
    // Indexes of the menu buttons.
    enum Menu {
        Options = 0,
        Prog1 = 1,
        Prog4 = 4,
        Find = 5,
        Upgrades = 6,
        SwitchPalette = 7,
        Help = 8,
        TwoGroups = 11,
    };
    static constexpr int kMenuButtons = 12;
    static constexpr int kLeft = 8256;
    static constexpr int kTop = 1656;
    static constexpr int kWidth = 3648;
    static constexpr int kHeight = 3684;

    explicit ControlPanel(QWidget *parent);

    QPushButton *captureButton() const { return m_captureButton; }
    QPushButton *pasteOrFillButton(int index) const { return m_pasteOrFill[index]; }
    // The menu button of an index; null for the indexes the panel lacks.
    QPushButton *menuButton(int index) const { return m_menu[index]; }

    // A red "Turn Clip Capture On" while capture is off.
    void showCaptureOff(bool off);
    // "P" green, or "F" red.
    void showFormFill(bool on);
    // The favourite programs' names on "Prog 1" to "Prog 4".
    void setProgramNames(const std::array<QString, 4> &names);
    // "Pallete and Group" with Switch Palette disabled while two groups show.
    void showTwoGroups(bool on);
    // Pale yellow in coloured columns, the button face otherwise.
    void setColoured(bool coloured);
    // At 15 twips per pixel buttons 1, 2, 7 and 11 are 10 twips taller.
    void applySmallFontLayout();

signals:
    void captureToggleRequested();
    void formFillChosen(bool formFill);
    // A menu button was released with the left button.
    void menuPressed(int index);

private:
    void addMenuButton(int index, const char *caption, int left, int top, int width, int height);

    QPushButton *m_captureButton = nullptr;
    std::array<QPushButton *, 2> m_pasteOrFill{};
    std::array<QPushButton *, kMenuButtons> m_menu{};
};

} // namespace rovan
