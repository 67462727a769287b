/*
 * Builds the On Top Mode notice: a fixed-size, stay-on-top dialog with a coloured background, a
 * bold title, two wrapped lines of explanation and two buttons. Both buttons accept the dialog,
 * and only the second sets the flag that dontShowAgain reports. So the caller tells the choices
 * apart by that flag, not by the dialog's result. The constructor also places the dialog against
 * the right edge of the primary screen, at the top it is given.
 */
#include "OnTopExplanation.h"

#include "NamedControl.h"
#include "StoredColour.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace rovan {

namespace {
// Wide enough for "Don't show this again" to be read whole on its button.
constexpr int kWidth = 3600;
constexpr int kHeight = 2652;
// Passed through storedColour like any stored highlight colour, so it uses the same stored form as
// the slots' back colours.
constexpr quint32 kBackColour = 0x00C0C0FF;

// These labels get no object name or spoken name, so a reader speaks their caption.
QLabel *wrappedLabel(QWidget *parent, const QString &text, QRect place)
{
    auto *label = addControl<QLabel>(parent, {.geometry = place, .caption = text});
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}
} // namespace

OnTopExplanation::OnTopExplanation(int top, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormFill"));
    setWindowTitle(QStringLiteral("On Top Mode"));
    setFixedSize(px(kWidth), px(kHeight));
    QPalette look = palette();
    look.setColor(QPalette::Window, storedColour(kBackColour, look));
    setPalette(look);
    setAutoFillBackground(true);

    QLabel *title = wrappedLabel(this, QStringLiteral("On Top Mode"), twipsRect(60, 90, kWidth - 120, 300));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    wrappedLabel(this,
                 QStringLiteral("This column remains on top of your working application so that you can paste "
                                "multiple times without having to re-activate."),
                 twipsRect(60, 450, kWidth - 120, 900));
    wrappedLabel(this, QStringLiteral("To go back to the main display, click on the column header again."),
                 twipsRect(60, 1380, kWidth - 120, 600));
    auto *close = addControl<QPushButton>(
        this, {.objectName = "OK", .geometry = twipsRect(120, 2100, 1000, 400), .caption = "Close"});
    close->setDefault(true);
    auto *never = addControl<QPushButton>(this, {.objectName = "OK",
                                                 .geometry = twipsRect(1200, 2100, 2280, 400),
                                                 .caption = "Don't show this again"});
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(never, &QPushButton::clicked, this, [this] {
        m_dontShowAgain = true;
        accept();
    });
    const QScreen *screen = QGuiApplication::primaryScreen();
    // x is the screen width less the dialog's own width. For example, a 1920-pixel screen and a
    // 240-pixel dialog give x = 1680. With no primary screen, the dialog's own width stands in for
    // the screen's, which puts the dialog at x = 0.
    const int screenWidth = screen ? screen->geometry().width() : width();
    move(screenWidth - width(), top);
}

} // namespace rovan
