#include "LabelLook.h"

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

QLabel *borderedLabel(QWidget *parent, const char *name, const QRect &rect)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setGeometry(rect);
    paintLabel(label, kWhite);
    return label;
}

} // namespace rovan
