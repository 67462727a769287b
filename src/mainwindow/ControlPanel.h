#pragma once

#include <QFrame>

#include <array>

class QPushButton;

namespace rovan {

// The control panel "ControlsFrame": the capture switch and the form-fill
// switch "P" / "F".
class ControlPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ControlPanel(QWidget *parent);

    QPushButton *captureButton() const { return m_captureButton; }
    QPushButton *pasteOrFillButton(int index) const { return m_pasteOrFill[index]; }

    // A red "Turn Clip Capture On" while capture is off.
    void showCaptureOff(bool off);
    // "P" green, or "F" red.
    void showFormFill(bool on);

signals:
    void captureToggleRequested();
    void formFillChosen(bool formFill);

private:
    QPushButton *m_captureButton = nullptr;
    std::array<QPushButton *, 2> m_pasteOrFill{};
};

} // namespace rovan
