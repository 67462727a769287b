#include "DropPanels.h"

#include "StoredColour.h"
#include "Twips.h"

#include <QLabel>

namespace rovan {

namespace {

constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kChoosingColour = 0x00FFFFC0;
constexpr quint32 kLastColour = 0x00C0FFFF;
constexpr int kPanelWidth = 3648;

QFrame *panel(QWidget *parent, const char *name, const QRect &rect, quint32 colour)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(QLatin1String(name));
    frame->setGeometry(rect);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, storedColour(colour, palette));
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->hide();
    return frame;
}

QLabel *centredLabel(QWidget *parent, const char *name, const QString &text, int top, int height,
                     bool big = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, px(top), parent->width(), px(height));
    if (big) {
        QFont font = label->font();
        font.setPointSize(12);
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// One of the two bulk-paste areas: "Drop here to", "Bulk Paste" and its kind.
QFrame *bulkArea(QWidget *parent, const char *name, int top, quint32 colour, const char *kind)
{
    QFrame *area = panel(parent, name, twipsRect(0, top, kPanelWidth, 1842), colour);
    centredLabel(area, "Bulk1Label", QStringLiteral("Drop here to"), 300, 300);
    centredLabel(area, "Bulk1Label", QStringLiteral("Bulk Paste"), 660, 420, true);
    centredLabel(area, "Bulk2Label", QLatin1String(kind), 1200, 300);
    area->show();
    return area;
}

} // namespace

DropPanels::DropPanels(QWidget *window) : QObject(window)
{
    m_trash = panel(window, "Trash", twipsRect(8256, 5400, kPanelWidth, 2688), kRed);
    centredLabel(m_trash, "DropHere4", QStringLiteral("Drop here to"), 180, 300);
    centredLabel(m_trash, "TrashLabel", QStringLiteral("Delete"), 540, 420, true);

    m_editIn = panel(window, "DropFrame", twipsRect(8220, 1650, kPanelWidth, 3744), 0x8000000F);
    centredLabel(m_editIn, "EditInLabel", QStringLiteral("Edit in"), 120, 300);

    m_bulk = panel(window, "BulkMainFrame", twipsRect(8256, 1650, kPanelWidth, 3684), 0x00FFFFFF);
    m_bulkChoosing = bulkArea(m_bulk, "Bulkdropwith", 0, kChoosingColour, "Choosing Spacing");
    m_bulkLast = bulkArea(m_bulk, "Bulkdropwithout", 1842, kLastColour, "Using Last Spacing");
}

void DropPanels::showTrash(bool oneClip)
{
    m_trash->show();
    m_trash->raise();
    QFrame *beside = oneClip ? m_editIn : m_bulk;
    (oneClip ? m_bulk : m_editIn)->hide();
    beside->show();
    beside->raise();
}

void DropPanels::hideTrash()
{
    m_trash->hide();
    m_editIn->hide();
    m_bulk->hide();
}

bool DropPanels::trashShown() const
{
    return m_trash->isVisible();
}

} // namespace rovan
