#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace rovan {

// What the Options window and the More Options window share: their look,
// the out-of-sight control that takes the focus from every switch, and the
// help area that explains the control under the mouse.

// Names and captions the window, fixes its size (in twips) and gives it the
// small font and pale green of the Options windows.
void setUpOptionsWindow(QDialog &window, const QString &objectName, const QString &caption, QSize twips);

// The control that takes the focus whenever a switch is clicked, so that no
// switch keeps it; it has the focus as the window opens.
QWidget *addFocusHolder(QWidget &window, const QString &spoken);

// Lays out every control now, so each has its size before the window shows
// (a hidden widget's own layout waits for it otherwise).
void placeControlsNow(QWidget &window);

// The help area "HelpFrame" of the given size in twips, with its title line
// "HelpLabel(0)" and its text "HelpLabel(1)".
QWidget *addHelpArea(QWidget *parent, QSize twips);

} // namespace rovan
