/*
 * Builds the chooser window and turns mouse and key input on its entry labels into calls on
 * ChooserState and ChooserActions. Each entry has a number label and a name label. Both carry two
 * dynamic properties, the entry index and whether the label is the number, which hitOf reads back,
 * so one event filter serves every label. The filter hands presses, moves and releases to
 * mouseMoved and released, which hover, drag, edit or choose. Each change is redrawn through
 * paintEntry, and placePointer moves the pointer mark. Keys act on release.
 */
#include "LibForm.h"

#include "capture/DateStamp.h"
#include "library/HighlightsForm.h"
#include "library/PointerMark.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/StoredColour.h"
#include "mainwindow/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace rovan {

// Layout in twips. Entry n sits in column n / kRows and row n % kRows, so entry 37 is in column 1,
// row 12, with its top at 60 + 300 × 12 = 3660.
static constexpr int kRows = 25;
static constexpr int kRowPitch = 300;
static constexpr int kFirstRowTop = 60;
static constexpr int kNameWidth = 2448;
static constexpr int kLabelHeight = 288;
// These tables are indexed by column, so entries fit only in four columns of kRows.
static constexpr int kNameLefts[] = {492, 3408, 6372, 9348};
static constexpr int kNumberLefts[] = {72, 3048, 5952, 8928};
static constexpr int kNumberWidths[] = {372, 348, 372, 372};
// placePointer sets the mark flush with the right edge of the pointed name label and raised this
// far above the label's top.
static constexpr int kPointerSize = 384;
static constexpr int kPointerRise = 60;
// How far the mouse moves with a button held before a named entry is dragged.
static constexpr int kDragThreshold = 20;
static constexpr quint32 kHelpBackColour = 0x00C0FFFF;

// Every entry label carries these two properties: the entry index and whether the label is the
// number.
static const char *const kEntryProperty = "chooserEntry";
static const char *const kNumberProperty = "chooserNumber";

static QLabel *entryLabel(QWidget *parent, const ControlSpec &spec)
{
    auto *label = addControl<QLabel>(parent, spec);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAutoFillBackground(true);
    // Mouse tracking lets moves without a button reach the event filter, which drives hovering and
    // the help line.
    label->setMouseTracking(true);
    return label;
}

LibForm::LibForm(ChooserActions &actions, ChooserState &state, QWidget *parent)
    : QDialog(parent), m_actions(actions), m_state(state)
{
    setObjectName(QStringLiteral("LibForm")); // the title is the name a screen reader speaks
    setWindowTitle(QLatin1String(kProgramTitle) + chooserTitleSuffix(actions.mode()));
    setFixedSize(px(11900), px(8100));

    // Typed numbers and Enter choose an entry while this holds the focus.
    m_focusHolder = addControl(
        this, {.objectName = "FocusHolder", .geometry = QRect(0, 0, 1, 1), .spoken = "Entry number"});
    m_focusHolder->setFocusPolicy(Qt::StrongFocus);

    // Chooses what a screen reader calls each name label, such as "Library 1" or "Group 1".
    const QString entryKind =
        isLibraryMode(actions.mode()) ? QStringLiteral("Library") : QStringLiteral("Group");
    for (int n = 0; n < kCatalogueEntries; ++n) {
        const int column = n / kRows;
        const int top = kFirstRowTop + kRowPitch * (n % kRows);
        m_hotkeys[n] = entryLabel(
            this, {.objectName = QStringLiteral("hotkey(%1)").arg(n),
                   .geometry = twipsRect(kNumberLefts[column], top, kNumberWidths[column], kLabelHeight),
                   .caption = QString::number(n + 1),
                   .spoken = QStringLiteral("Number %1").arg(n + 1)});
        m_hotkeys[n]->setAlignment(Qt::AlignCenter);
        m_hotkeys[n]->setProperty(kNumberProperty, true);
        // The name shown is the entry's description: the reader says which entry it is.
        m_items[n] =
            entryLabel(this, {.objectName = QStringLiteral("Item(%1)").arg(n),
                              .geometry = twipsRect(kNameLefts[column], top, kNameWidth, kLabelHeight),
                              .spoken = QStringLiteral("%1 %2").arg(entryKind).arg(n + 1)});
        m_items[n]->setProperty(kNumberProperty, false);
        for (QLabel *label : {m_hotkeys[n], m_items[n]}) {
            label->setProperty(kEntryProperty, n);
            // The form filters the labels' mouse events itself; see eventFilter.
            label->installEventFilter(this);
        }
    }

    m_helpLabel = addControl<QLabel>(
        this, {.objectName = "Helplabel", .geometry = twipsRect(72, 7656, 8724, 300), .spoken = "Help"});
    m_helpLabel->setAutoFillBackground(true);
    QPalette help = m_helpLabel->palette();
    help.setColor(QPalette::Window, storedColour(kHelpBackColour, help));
    help.setColor(QPalette::WindowText, Qt::black);
    m_helpLabel->setPalette(help);

    m_cancel = addControl<QPushButton>(
        this,
        {.objectName = "CancelBtn", .geometry = twipsRect(9348, 7620, kNameWidth, 372), .caption = "Close"});
    m_cancel->setAutoDefault(false);
    // The Close button never takes the focus, so the focus holder keeps receiving typed digits and
    // Enter.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pointer = new PointerMark(this);
    placePointer();
    paintAll();
    // The focus is set last, so digits and Enter reach keyReleaseEvent from the moment the window
    // shows.
    m_focusHolder->setFocus();
}

LibForm::Hit LibForm::hitOf(QObject *watched) const
{
    // A label without the entry property, such as the help label, gives a Hit with entry -1, which
    // eventFilter passes on to the dialog.
    const QVariant entry = watched->property(kEntryProperty);
    if (!entry.isValid())
        return {};
    return {entry.toInt(), watched->property(kNumberProperty).toBool()};
}

LibForm::Hit LibForm::hitAt(const QPoint &globalPos) const
{
    // Used when a drag ends, because the release arrives at the label where the press began. Each
    // label is tested in turn, a name before its number, and a point outside every label gives
    // entry -1.
    for (int n = 0; n < kCatalogueEntries; ++n) {
        for (QLabel *label : {m_items[n], m_hotkeys[n]}) {
            if (label->rect().contains(label->mapFromGlobal(globalPos)))
                return hitOf(label);
        }
    }
    return {};
}

void LibForm::paintEntry(int n)
{
    // A name label shows the entry's name in its bold, italic and background colour, except that a
    // hovered entry takes the palette's highlight colours. A number label is highlighted only for
    // the current entry and is otherwise black on white.
    const CatalogueEntry &entry = m_state.entry(n);
    const bool hovered = m_state.hoveredEntry() == n;
    QLabel *label = m_items[n];
    showDescribedText(label, entry.name);
    QFont font = label->font();
    font.setBold(entry.highlight.bold != 0);
    font.setItalic(entry.highlight.italic != 0);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, hovered ? palette.color(QPalette::Highlight)
                                               : storedColour(entry.highlight.backColour, palette));
    palette.setColor(QPalette::WindowText, hovered ? palette.color(QPalette::HighlightedText) : Qt::black);
    label->setPalette(palette);

    QLabel *number = m_hotkeys[n];
    const bool current = n == m_state.currentEntry();
    QPalette numberPalette = number->palette();
    numberPalette.setColor(QPalette::Window, current ? numberPalette.color(QPalette::Highlight) : Qt::white);
    numberPalette.setColor(QPalette::WindowText,
                           current ? numberPalette.color(QPalette::HighlightedText) : Qt::black);
    number->setPalette(numberPalette);
}

void LibForm::paintAll()
{
    for (int n = 0; n < kCatalogueEntries; ++n)
        paintEntry(n);
}

void LibForm::placePointer()
{
    // pointedEntry is used directly as an index into m_items. The mark's top-left is the label's
    // right edge less the mark's width, and the label's top less kPointerRise.
    const QLabel *label = m_items[m_state.pointedEntry()];
    m_pointer->move(label->x() + label->width() - px(kPointerSize), label->y() - px(kPointerRise));
    m_pointer->setVisible(m_state.pointerVisible());
    // Raised so that the labels around it do not cover it.
    m_pointer->raise();
}

void LibForm::hover(Hit hit, Qt::KeyboardModifiers modifiers)
{
    // Only the entry that was hovered and the one now hovered are repainted; a previous value of
    // -1 means no entry was hovered.
    const int previous = m_state.hoveredEntry();
    m_state.setHovered(hit.entry);
    if (previous >= 0 && previous != hit.entry)
        paintEntry(previous);
    paintEntry(hit.entry);
    // With Shift held, the help line keeps its text while the mouse moves on.
    if (modifiers & Qt::ShiftModifier)
        return;
    // takeHelpKey decides whether a new help line is due; an empty result leaves the help line as
    // it is.
    if (const auto key = m_state.takeHelpKey(hit.entry, hit.onNumber))
        showDescribedText(m_helpLabel, helpLine(m_actions.mode(), *key));
}

void LibForm::mouseMoved(Hit hit, QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        hover(hit, event->modifiers());
        return;
    }
    // Numbers never drag. Once a drag has begun, further moves change nothing until the release.
    if (hit.onNumber || m_dragged >= 0)
        return;
    // Moving with a button held on an unnamed entry cancels the click, so the release that follows
    // is ignored.
    if (!m_state.isNamed(hit.entry)) {
        m_state.ignoreNextRelease = true;
        return;
    }
    // The drag starts once either axis moves more than px(kDragThreshold) from the press point.
    // Each axis is tested on its own, not the two together.
    const QPoint moved = event->globalPosition().toPoint() - m_pressPos;
    if (qAbs(moved.x()) > px(kDragThreshold) || qAbs(moved.y()) > px(kDragThreshold)) {
        m_dragged = hit.entry;
        setCursor(Qt::DragMoveCursor);
    }
}

void LibForm::released(Hit hit, QMouseEvent *event)
{
    if (m_dragged >= 0) {
        // m_dragged is cleared first, so a refused move leaves no drag behind. A drag ends here
        // whichever button is released.
        const int source = std::exchange(m_dragged, -1);
        unsetCursor();
        const Hit target = hitAt(event->globalPosition().toPoint());
        // A refused move shows nothing: the entries stay as they are.
        if (target.entry >= 0 && m_actions.arrange(m_state, source, target.entry)) {
            // After a move every entry may have changed place, so the hover is dropped and all
            // entries and the pointer are redrawn.
            m_state.setHovered(-1);
            paintAll();
            placePointer();
        }
        return;
    }
    // The release after a press-and-move on an unnamed entry is swallowed once, and the flag is
    // cleared.
    if (std::exchange(m_state.ignoreNextRelease, false))
        return;
    if (event->button() == Qt::RightButton) {
        editHighlight(hit.entry);
        return;
    }
    // A click on a number in a library mode also asks for the group chooser; the caller reads
    // groupChooserNext after the window closes.
    if (hit.onNumber && isLibraryMode(m_actions.mode()))
        m_groupChooserNext = true;
    m_state.choose(hit.entry);
    accept();
}

void LibForm::editHighlight(int n)
{
    const CatalogueEntry &entry = m_state.entry(n);
    QString text = entry.name;
    HighlightRecord record = entry.highlight;
    const QLabel *label = m_items[n];
    // The editor opens with its top-left at the name label, in screen coordinates: the dialog's
    // client origin plus the label's position.
    QPoint topLeft = geometry().topLeft() + label->pos();
    const int chooserBottom = frameGeometry().bottom();
    const int editorHeight = HighlightsForm::frameSizeLike(this).height();
    // An editor that would run past the chooser's bottom edge is lifted to end there. With the
    // chooser's bottom at 900 and an editor 400 tall, a top of 700 gives 1099 > 900, so the top
    // becomes 900 − 400 + 1 = 501.
    if (topLeft.y() + editorHeight - 1 > chooserBottom)
        topLeft.setY(chooserBottom - editorHeight + 1);
    HighlightsForm::edit(this, topLeft, text, record);
    // Applied and written also after a cancel, which hands back what it was given.
    m_state.applyEdit(n, text, record);
    // The hover is dropped so the entry shows its new highlight rather than the hover colours.
    m_state.setHovered(-1);
    paintEntry(n);
    m_actions.saveCatalogue(m_state.entries());
}

bool LibForm::eventFilter(QObject *watched, QEvent *event)
{
    const Hit hit = hitOf(watched);
    if (hit.entry < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press only records where it happened and clears any drag; choosing waits for the
        // release.
        m_pressPos = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        m_dragged = -1;
        // Returning true keeps these mouse events from reaching the labels themselves.
        return true;
    case QEvent::MouseMove: mouseMoved(hit, static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseButtonRelease: released(hit, static_cast<QMouseEvent *>(event)); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

void LibForm::keyPressEvent(QKeyEvent *event)
{
    // Keys act on release; Enter and Esc must not close the window on press.
    event->accept();
}

void LibForm::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are ignored, so a held digit counts once.
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // enter decides whether Enter chooses; when it returns false, the window stays open.
        if (m_state.enter())
            accept();
    } else if (key == Qt::Key_Escape) {
        reject();
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits arrive with the same codes and the keypad modifier.
        m_state.typeDigit(key - Qt::Key_0);
        // A digit can change the pointed entry, so the pointer mark is placed again.
        placePointer();
    }
}

} // namespace rovan
