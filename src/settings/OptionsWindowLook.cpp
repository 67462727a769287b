/*
 * Gives both Options windows their shared setup: a title, a fixed size converted from twips, a
 * small font and a filled background. It also adds the off-screen focus holder and a help area
 * made of a title label above a wrapping text label. Sizes arrive in twips and become pixels
 * through px and twipsRect.
 */
#include "OptionsWindowLook.h"

#include "help/HelpArea.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>

namespace rovan {

namespace {
constexpr QRgb kOptionsBackground = 0xFFC0FFC0; // &H00C0FFC0
// In the help area, the title sits one margin in from the edges and is kHelpTitleHeightTwips tall.
// The text starts at kHelpTextTopTwips, below the title's end at 60 + 255 = 315.
constexpr int kHelpMarginTwips = 60;
constexpr int kHelpTitleHeightTwips = 255;
constexpr int kHelpTextTopTwips = 330;
} // namespace

void setUpOptionsWindow(QDialog &window, const QString &objectName, const QString &caption, QSize twips)
{
    setUpControl(&window, {.objectName = objectName, .spoken = caption.trimmed()});
    window.setWindowTitle(caption);
    window.setFixedSize(px(twips.width()), px(twips.height()));
    QFont small = window.font();
    // The 8-point font is set on the window, so its children inherit it unless they set their own.
    small.setPointSize(8);
    window.setFont(small);
    fillBackground(&window, QColor(kOptionsBackground));
}

QWidget *addFocusHolder(QWidget &window, const QString &spoken)
{
    // Out of sight.
    QWidget *holder = addControl(
        &window, {.objectName = "Holdfocus", .geometry = QRect(-50, -50, 10, 10), .spoken = spoken});
    // StrongFocus lets the holder take the focus by tab or by setFocus, even though it sits at
    // negative coordinates where nothing shows it.
    holder->setFocusPolicy(Qt::StrongFocus);
    holder->setFocus();
    return holder;
}

void placeControlsNow(QWidget &window)
{
    // The top layout is activated first, then every descendant's layout, so geometry is computed
    // without waiting for the show event.
    if (window.layout())
        window.layout()->activate();
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (child->layout())
            child->layout()->activate();
    }
}

QWidget *addHelpArea(QWidget *parent, QSize twips)
{
    auto *help = addControl(parent, {.objectName = "HelpFrame", .spoken = "Help"});
    help->setFixedSize(px(twips.width()), px(twips.height()));
    fillBackground(help, QColor(kHelpAreaColour));
    // Both labels are inset by the margin on each side. A 5124-twip area gives labels 5124 - 120 =
    // 5004 twips wide, and a 3816-twip height leaves the text 3816 - 330 - 60 = 3426 twips.
    const int width = twips.width() - 2 * kHelpMarginTwips;
    auto *title = addControl<QLabel>(
        help, {.objectName = "HelpLabel(0)",
               .geometry = twipsRect(kHelpMarginTwips, kHelpMarginTwips, width, kHelpTitleHeightTwips),
               .spoken = "Help title"});
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(kHelpTitlePoints);
    title->setFont(bold);
    auto *text = addControl<QLabel>(
        help, {.objectName = "HelpLabel(1)",
               .geometry = twipsRect(kHelpMarginTwips, kHelpTextTopTwips, width,
                                     twips.height() - kHelpTextTopTwips - kHelpMarginTwips),
               .spoken = "Help text"});
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return help;
}

} // namespace rovan
