/*
 * Creates the drop targets that appear during a drag: the red delete frame with either the "Edit
 * in" panel or the two bulk-paste areas beside it, and a smaller delete target and bulk frame over
 * the floating column. Every frame starts hidden; only the bulk areas and the second floating
 * delete target are shown at once, because their parent frames govern whether they are seen. The
 * show and hide methods move and raise these frames. showTrash emits trashCameUp after the panels
 * are up.
 */
#include "DropPanels.h"

#include "NamedControl.h"
#include "StoredColour.h"
#include "Twips.h"

#include <QLabel>
#include <QPushButton>

namespace rovan {

namespace {

constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kChoosingColour = 0x00FFFFC0;
constexpr quint32 kLastColour = 0x00C0FFFF;
constexpr int kPanelWidth = 3648;

// The colour goes through storedColour, the text is black, and the frame is hidden until a show
// method raises it.
QFrame *panel(QWidget *parent, const ControlSpec &spec, quint32 colour)
{
    auto *frame = addControl<QFrame>(parent, spec);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, storedColour(colour, palette));
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->hide();
    return frame;
}

// The label spans the parent's width as it is at creation, so the parent must already have its
// geometry; top and height are twips converted by px.
QLabel *centredLabel(QWidget *parent, const char *name, const QString &text, int top, int height,
                     bool big = false)
{
    auto *label = addControl<QLabel>(
        parent,
        {.objectName = name, .geometry = QRect(0, px(top), parent->width(), px(height)), .caption = text});
    label->setAlignment(Qt::AlignCenter);
    if (big) {
        QFont font = label->font();
        font.setPointSize(12);
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// One of the two bulk-paste areas: "Drop here to", "Bulk Paste" and its kind.
QFrame *bulkArea(QWidget *parent, const char *name, int top, quint32 colour, const char *kind,
                 int width = kPanelWidth)
{
    // Each area is 1842 twips tall and is shown at once, since its parent frame decides whether it
    // is seen.
    QFrame *area =
        panel(parent,
              {.objectName = name,
               .geometry = twipsRect(0, top, width, 1842),
               .spoken = QStringLiteral("Bulk paste, %1").arg(QString::fromLatin1(kind).toLower())},
              colour);
    centredLabel(area, "Bulk1Label", QStringLiteral("Drop here to"), 300, 300);
    centredLabel(area, "Bulk1Label", QStringLiteral("Bulk Paste"), 660, 420, true);
    centredLabel(area, "Bulk2Label", QLatin1String(kind), 1200, 300);
    area->show();
    return area;
}

} // namespace

DropPanels::DropPanels(QWidget *window) : QObject(window)
{
    // The panels are named for the reader by what a drop there does.
    m_trash = panel(
        window,
        {.objectName = "Trash", .geometry = twipsRect(8256, 5400, kPanelWidth, 2688), .spoken = "Delete"},
        kRed);
    centredLabel(m_trash, "DropHere4", QStringLiteral("Drop here to"), 180, 300);
    centredLabel(m_trash, "TrashLabel", QStringLiteral("Delete"), 540, 420, true);

    m_editIn = panel(window,
                     {.objectName = "DropFrame",
                      .geometry = twipsRect(8220, 1650, kPanelWidth, 3744),
                      .spoken = "Edit in"},
                     0x8000000F);
    centredLabel(m_editIn, "EditInLabel", QStringLiteral("Edit in"), 120, 300, true);
    // Two rows of two, in the order of the favourite-program buttons.
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row: i = 3 gives left 120 + 1776 = 1896 and top 540
        // + 1512 = 2052.
        auto *target = addControl<QPushButton>(
            m_editIn, {.objectName = "Drop",
                       .geometry = twipsRect(120 + 1776 * (i % 2), 540 + 1512 * (i / 2), 1632, 1392),
                       .caption = QStringLiteral("Prog %1").arg(i + 1),
                       .spoken = QStringLiteral("Edit in Prog %1").arg(i + 1)});
        // The target carries its program index, 0 to 3, in the dynamic property "editIn".
        target->setProperty("editIn", i);
        target->setFocusPolicy(Qt::NoFocus);
        m_editInTargets[i] = target;
    }

    m_bulk = panel(window,
                   {.objectName = "BulkMainFrame",
                    .geometry = twipsRect(8256, 1650, kPanelWidth, 3684),
                    .spoken = "Bulk paste"},
                   0x00FFFFFF);
    // The two areas stack at tops 0 and 1842 and together fill the frame's 3684 twips.
    m_bulkChoosing = bulkArea(m_bulk, "Bulkdropwith", 0, kChoosingColour, "Choosing Spacing");
    m_bulkLast = bulkArea(m_bulk, "Bulkdropwithout", 1842, kLastColour, "Using Last Spacing");

    // m_trash2[0] is a child of the window, moved by showTrash2; m_trash2[1] lives inside m_bulk2
    // below its two areas.
    m_trash2[0] = panel(
        window, {.objectName = "Trash2", .geometry = twipsRect(72, 6470, 2568, 1500), .spoken = "Delete"},
        kRed);
    m_bulk2 = panel(
        window,
        {.objectName = "BulkMainFrame2", .geometry = twipsRect(75, 2700, 2530, 5280), .spoken = "Bulk paste"},
        0x00FFFFFF);
    m_bulkChoosing2 = bulkArea(m_bulk2, "Bulkdropwith", 0, kChoosingColour, "Choosing Spacing", 2530);
    m_bulkLast2 = bulkArea(m_bulk2, "Bulkdropwithout", 1872, kLastColour, "Using Last Spacing", 2530);
    m_trash2[1] =
        panel(m_bulk2,
              {.objectName = "Trash2", .geometry = twipsRect(0, 3720, 2530, 1560), .spoken = "Delete"}, kRed);
    // It is shown now, so it appears whenever m_bulk2 does.
    m_trash2[1]->show();
    // Both floating delete targets get the same two labels.
    for (QFrame *trash : m_trash2) {
        centredLabel(trash, "Trash2Label", QStringLiteral("Drop here to"), 180, 300);
        centredLabel(trash, "Trash2Label", QStringLiteral("Delete"), 540, 420, true);
    }
}

void DropPanels::setProgramNames(const std::array<QString, 4> &names)
{
    for (int i = 0; i < 4; ++i) {
        m_editInTargets[i]->setText(names[i]);
        m_editInTargets[i]->setAccessibleName(
            QStringLiteral("Edit in ") +
            (names[i].isEmpty() ? QStringLiteral("favourite program %1").arg(i + 1) : names[i]));
    }
}

void DropPanels::showTrash2(int position)
{
    QFrame *trash = m_trash2[0];
    // Only the top changes: position 2 puts it at px(390), any other value at px(6470).
    trash->move(trash->x(), px(position == 2 ? 390 : 6470));
    trash->show();
    trash->raise();
}

void DropPanels::hideTrash2()
{
    m_trash2[0]->hide();
}

void DropPanels::showBulkFrame()
{
    m_bulk2->show();
    m_bulk2->raise();
}

void DropPanels::hideBulkFrame()
{
    m_bulk2->hide();
}

void DropPanels::hideAll()
{
    // Each hide is separate, so hiding a frame that is already hidden does nothing.
    hideTrash();
    hideTrash2();
    hideBulkFrame();
}

void DropPanels::showTrash(bool oneClip)
{
    m_trash->show();
    m_trash->raise();
    // One clip shows "Edit in" and hides the bulk frame; a whole column does the reverse, so the
    // two never show together.
    QFrame *beside = oneClip ? m_editIn : m_bulk;
    (oneClip ? m_bulk : m_editIn)->hide();
    beside->show();
    beside->raise();
    emit trashCameUp();
}

void DropPanels::hideTrash()
{
    m_trash->hide();
    m_editIn->hide();
    m_bulk->hide();
}

bool DropPanels::trashShown() const
{
    // isVisible is also false while the window itself is hidden, whereas anyShown tests only each
    // frame's own hidden flag.
    return m_trash->isVisible();
}

bool DropPanels::anyShown() const
{
    // m_editIn is not tested; showTrash shows it only together with m_trash.
    return !m_trash->isHidden() || !m_bulk->isHidden() || !m_trash2[0]->isHidden() || !m_bulk2->isHidden();
}

} // namespace rovan
