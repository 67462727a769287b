#pragma once

#include <QPoint>
#include <QtGlobal>

class QButtonGroup;
class QWidget;

namespace rovan {

// The 15 highlight colour buttons of the name editors, "ColorOption(0)" to
// "ColorOption(14)": checkable, one exclusive group (none checked at first,
// ids = colour indexes), in three rows of five from topLeft (twips). Each
// speaks the name of its colour.
QButtonGroup *addColourOptions(QWidget *parent, QPoint topLeftTwips);

// Checks the button of a stored colour; none when it is not one of the 15.
void checkColourOption(QButtonGroup *options, quint32 colour);

} // namespace rovan
