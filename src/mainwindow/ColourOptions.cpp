/*
 * Builds the name editors' 15 highlight colour buttons in a three-by-five grid, and checks the
 * button matching a stored colour. In the QButtonGroup each button's id is its colour index, not
 * its grid position. So kLayout can arrange the buttons freely while checkColourOption still finds
 * a button by its colour index.
 */
#include "ColourOptions.h"

#include "mainwindow/NamedControl.h"
#include "mainwindow/StoredColour.h"
#include "mainwindow/Twips.h"
#include "store/DescriptionFile.h"

#include <QButtonGroup>
#include <QPushButton>

namespace rovan {

namespace {
constexpr int kRows = 3;
constexpr int kPerRow = 5;
// The buttons' colour indexes as they stand, row by row: the pale colours
// first, the strong ones last.
constexpr int kLayout[kRows][kPerRow] = {{0, 1, 2, 3, 12}, {4, 5, 6, 7, 13}, {8, 9, 10, 11, 14}};
// Sizes are in twips; both pitches leave a 48-twip gap between buttons (456-408 and 420-372).
constexpr int kPitchX = 456;
constexpr int kPitchY = 420;
constexpr int kWidth = 408;
constexpr int kHeight = 372;
// What each highlight colour is called, by colour index.
constexpr std::array<const char *, kHighlightColours.size()> kColourNames = {
    "White",  "Pale pink",    "Pale orange", "Pale green", "Light grey",
    "Pink",   "Light yellow", "Light green", "Grey",       "Red",
    "Yellow", "Green",        "Pale cyan",   "Light blue", "Blue"};
} // namespace

QButtonGroup *addColourOptions(QWidget *parent, QPoint topLeftTwips)
{
    auto *group = new QButtonGroup(parent);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kPerRow; ++column) {
            const int index = kLayout[row][column];
            // For example, row 1, column 4 holds index 13: "ColorOption(13)", placed at topLeft
            // plus (4×456, 1×420).
            auto *button = addControl<QPushButton>(
                parent, {.objectName = QStringLiteral("ColorOption(%1)").arg(index),
                         .geometry = twipsRect(topLeftTwips.x() + column * kPitchX,
                                               topLeftTwips.y() + row * kPitchY, kWidth, kHeight),
                         .spoken = QLatin1String(kColourNames[index])});
            button->setCheckable(true);
            // Not auto-default, so focusing a colour button does not make Enter press it.
            button->setAutoDefault(false);
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, storedColour(kHighlightColours[index], palette));
            button->setPalette(palette);
            // Without autoFillBackground the Button colour set in the palette would not be painted
            // behind the button.
            button->setAutoFillBackground(true);
            group->addButton(button, index);
        }
    }
    return group;
}

void checkColourOption(QButtonGroup *options, quint32 colour)
{
    // Linear scan for the first matching index. With no match nothing is changed, and any button
    // already checked stays checked.
    for (int index = 0; index < int(kHighlightColours.size()); ++index) {
        if (kHighlightColours[index] == colour) {
            options->button(index)->setChecked(true);
            return;
        }
    }
}

} // namespace rovan
