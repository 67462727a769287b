/*
 * Builds the reminder dialog: a centred label above a row of three buttons. Each button stores its
 * ReminderChoice in m_choice and accepts the dialog, so the caller reads choice() after it closes.
 * A rejection, such as Escape, leaves the default Ok.
 */
#include "RemindForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/NamedControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rovan {

// CustomizeWindowHint together with only WindowTitleHint gives a title bar with no system buttons.
RemindForm::RemindForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setUpControl(this, {.objectName = "RemindForm", .spoken = "Clipboard column full"});
    // Topmost but never active: what the user is typing stays in their
    // application (the buttons take clicks).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setWindowTitle(QLatin1String(kProgramTitle));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("The multi-cliboard is now full."), this);
    // Plain text, so the label is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *buttons = new QHBoxLayout;
    const struct {
        const char *caption;
        ReminderChoice choice;
    } kButtons[] = {{"OK", ReminderChoice::Ok},
                    {"Go to Zet", ReminderChoice::GoToMainWindow},
                    {"Turn off this reminder", ReminderChoice::TurnOff}};
    for (const auto &entry : kButtons) {
        auto *button = new QPushButton(QLatin1String(entry.caption), this);
        // The choice is copied for each button, so each lambda keeps its own value.
        const ReminderChoice choice = entry.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            accept();
        });
        // Ok is the default button, so Enter picks it.
        if (choice == ReminderChoice::Ok)
            button->setDefault(true);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // The dialog is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

} // namespace rovan
