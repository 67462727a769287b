/*
 * Gives labels a look from stored highlight values. paintLabel resolves the back colour through
 * storedColour and sets black text, bold and italic; borderedLabel builds a boxed label and paints
 * it white and regular.
 */
#include "LabelLook.h"

#include "NamedControl.h"
#include "StoredColour.h"
#include "store/DescriptionFile.h"

#include <QLabel>

namespace rovan {

void paintLabel(QLabel *label, quint32 back, bool bold, bool italic)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, storedColour(back, palette));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
}

QLabel *borderedLabel(QWidget *parent, const ControlSpec &spec)
{
    auto *label = addControl<QLabel>(parent, spec);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    // Without auto fill, the Window colour that paintLabel sets would not be drawn.
    label->setAutoFillBackground(true);
    paintLabel(label, kWhite);
    return label;
}

} // namespace rovan
