#pragma once

#include <QDialog>

namespace rovan {

// "FormFill": says once what On Top Mode is for, at the right edge of the
// screen beside the floating column.
class OnTopExplanation : public QDialog
{
    Q_OBJECT
public:
    // Top in pixels: the main window's top.
    OnTopExplanation(int top, QWidget *parent = nullptr);
    // True when the user chose "Don't show this again".
    bool dontShowAgain() const { return m_dontShowAgain; }

private:
    bool m_dontShowAgain = false;
};

} // namespace rovan
