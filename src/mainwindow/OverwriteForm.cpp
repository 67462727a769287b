/*
 * Asks whether to overwrite a clip. ask plays the attention sound first, then returns an answer
 * queued through takeNextAnswer for this question if there is one. Otherwise it shows this red
 * modal form, centred on the parent's screen or on the primary screen.
 */
#include "OverwriteForm.h"

#include "NamedControl.h"
#include "Question.h"
#include "StoredColour.h"
#include "Twips.h"
#include "platform/AttentionSound.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace rovan {

OverwriteForm::OverwriteForm(QWidget *parent) : QDialog(parent)
{
    setUpControl(this, {.objectName = "OverwriteForm", .spoken = "Overwrite clip"});
    setWindowTitle(QStringLiteral("Clipboard"));
    setFixedSize(px(4800), px(1500));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, storedColour(0x000000FF, palette));
    setPalette(palette);

    auto *label =
        addControl<QLabel>(this, {.geometry = twipsRect(120, 180, 4560, 420), .caption = kQuestion});
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);

    const char *captions[] = {"No", "Yes"};
    for (int i = 0; i < 2; ++i) {
        auto *button =
            addControl<QPushButton>(this, {.objectName = "Command1",
                                           .geometry = twipsRect(i == 1 ? 1200 : 2640, 840, 960, 420),
                                           .caption = captions[i]});
        // done(i) makes exec return 0 for No and 1 for Yes, and ask compares that with 1. Esc or
        // closing the form rejects it, which also gives 0 and counts as No.
        connect(button, &QPushButton::clicked, this, [this, i] { done(i); });
        if (i == 1)
            button->setDefault(true);
    }
}

bool OverwriteForm::ask(QWidget *parent, AttentionSound &sound)
{
    sound.play();
    if (const std::optional<bool> answer = takeNextAnswer(QLatin1String(kQuestion)))
        return *answer;
    OverwriteForm form(parent);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    form.move(screen->availableGeometry().center() - form.rect().center());
    return form.exec() == 1;
}

} // namespace rovan
