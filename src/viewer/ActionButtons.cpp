/*
 * Creates the viewer's action buttons, hidden, on the main window from one design table, and turns
 * a release on any of them into released() carrying its action. showOver() hides every button,
 * then places the chosen one: the slot's pixel rectangle goes to twips, actionButtonRect() places
 * it there, and twipsRect() brings it back to pixels.
 */
#include "ActionButtons.h"

#include "ActionButtonPlacement.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"
#include "platform/ScreenInfo.h"

#include <QPushButton>

namespace rovan {

namespace {

struct ButtonDesign {
    ViewerAction action;
    const char *name;
    const char *caption;
};

// The index in this table is the index in m_buttons, so button() finds an action by searching it;
// an action not listed, such as None, gets null.
constexpr std::array<ButtonDesign, 6> kButtons = {{
    {ViewerAction::Dial, "DialButton", "Dial"},
    {ViewerAction::GoTo, "WebButton", "Go to"},
    {ViewerAction::Email, "EmailButton", "Email"},
    {ViewerAction::Run, "RunButton", "Run"},
    {ViewerAction::Open, "OpenButton", "Open"},
    {ViewerAction::Strip, "StripButton", "Strip"},
}};

// Scales every coordinate and size by kTwipsPerPixel.
QRect toTwips(const QRect &pixels)
{
    return {pixels.x() * kTwipsPerPixel, pixels.y() * kTwipsPerPixel, pixels.width() * kTwipsPerPixel,
            pixels.height() * kTwipsPerPixel};
}

} // namespace

ActionButtons::ActionButtons(QWidget *window) : QObject(window), m_window(window)
{
    for (size_t i = 0; i < kButtons.size(); ++i) {
        auto *button = addControl<QPushButton>(
            window, {.objectName = kButtons[i].name,
                     .geometry = QRect(0, 0, px(kActionButtonWidthTwips), px(kActionButtonHeightTwips)),
                     .caption = kButtons[i].caption});
        button->hide();
        const ViewerAction action = kButtons[i].action;
        // The action is captured by value, so each button reports its own.
        connect(button, &QPushButton::released, this, [this, action] { emit released(action); });
        m_buttons[i] = button;
    }
}

QPushButton *ActionButtons::button(ViewerAction action) const
{
    for (size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i].action == action)
            return m_buttons[i];
    }
    return nullptr;
}

void ActionButtons::hideAll()
{
    for (QPushButton *button : m_buttons)
        button->hide();
}

void ActionButtons::showOver(ViewerAction action, const QRect &slotInWindow)
{
    // Hiding first keeps at most one shown, and None ends here with all hidden.
    hideAll();
    QPushButton *shown = button(action);
    if (!shown)
        return;
    const QRect place = actionButtonRect(toTwips(slotInWindow));
    shown->setGeometry(twipsRect(place.x(), place.y(), place.width(), place.height()));
    shown->raise();
    shown->show();
}

void ActionButtons::showOver(ViewerAction action, const QWidget *slot)
{
    // The slot's top-left corner is mapped into main-window pixels, whichever frame holds it.
    showOver(action, QRect(slot->mapTo(m_window, QPoint(0, 0)), slot->size()));
}

} // namespace rovan
