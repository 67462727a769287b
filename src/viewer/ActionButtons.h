#pragma once

#include "ContentDetection.h"

#include <QObject>
#include <QRect>

#include <array>

class QPushButton;
class QWidget;

namespace rovan {

// The six action buttons of the viewer: "DialButton", "WebButton",
// "EmailButton", "RunButton", "OpenButton" and "StripButton". They belong to
// the main window (they stand over the slots, not over the viewer); at most
// one is shown at a time.
class ActionButtons : public QObject
{
    Q_OBJECT
public:
    // Creates the buttons, hidden, as children of the main window.
    explicit ActionButtons(QWidget *window);

    // The button of an action; none for None.
    QPushButton *button(ViewerAction action) const;
    // Hides all six.
    void hideAll();
    // Shows the action's button over a slot, placed by its rectangle in the
    // main window (pixels), and hides the others; None hides all.
    void showOver(ViewerAction action, const QRect &slotInWindow);
    // The same for a slot label anywhere inside the main window.
    void showOver(ViewerAction action, const QWidget *slot);

signals:
    // A mouse button was released on one of the buttons.
    void released(ViewerAction action);

private:
    QWidget *m_window = nullptr;
    std::array<QPushButton *, 6> m_buttons{};
};

} // namespace rovan
