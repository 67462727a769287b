#pragma once

#include <QWidget>

class QPushButton;

namespace rovan {

// "EdgeForm": a small borderless window holding one button, "Clipboard"
// (WinBtn), shown at a screen edge under the pointer. It stays above every
// window, is left out of the task bar and the window manager's focus, and
// never takes the keyboard from the application in front.
class EdgeForm : public QWidget
{
    Q_OBJECT
public:
    EdgeForm();

    // Shows the window on top at the place (desktop pixels): the button's size.
    void showAt(const QRect &place);
    QPushButton *winBtn() const { return m_winBtn; }

signals:
    // A mouse button was let go over WinBtn.
    void winBtnReleased();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *m_winBtn;
};

} // namespace rovan
