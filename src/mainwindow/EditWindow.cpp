#include "EditWindow.h"

#include "mainwindow/QuickHelpPanel.h"

#include "ColumnDragDrop.h"
#include "ColumnFaces.h"
#include "ControlPanel.h"
#include "DropPanels.h"
#include "LabelLook.h"
#include "NamedControl.h"
#include "StoredColour.h"
#include "Twips.h"
#include "capture/DateStamp.h"
#include "search/FinderFrame.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

namespace rovan {

namespace {

constexpr int kFrameWidth = 2712;
constexpr int kFrameHeight = 8100;
constexpr int kClipboardLeft = 0;
constexpr int kPaletteLeft = 2736;
constexpr int kLibraryLeft = 5472;
constexpr int kParkedTop = 12000;
constexpr int kInnerLeft = 36;
constexpr int kInnerWidth = 2568;
constexpr int kHeaderTop = 36;
constexpr int kTallHeader = 336;
constexpr int kShortHeader = 324;
constexpr int kSlotTop = 432;
constexpr int kSlotPitch = 252;
constexpr int kSlotHeight = 240;
constexpr int kSmallFontSlotHeight = 250;
constexpr int kPanelLeft = 8256;
constexpr int kGroupPanelTop = 5460;
constexpr int kGroupPanelWidth = 3540;
constexpr int kGroupPanelHeight = 2640;

// What a screen reader calls a column's frame, and its header while that shows no caption.
QString columnName(int kind)
{
    switch (ColumnKind(kind)) {
    case ColumnKind::Clipboard: return QStringLiteral("Clipboard column");
    case ColumnKind::Palette4: return QStringLiteral("Palette 4 column");
    case ColumnKind::Centre: return QStringLiteral("Centre column");
    case ColumnKind::Group: return QStringLiteral("Group column");
    }
    return {};
}

} // namespace

EditWindow::EditWindow(ColumnModel &model, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_pastingKeys(model, m_slots)
{
    setObjectName(QStringLiteral("Edit"));
    // The program gives the window its dated caption; until then the title
    // it speaks is the program's name.
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    buildColumn(ColumnKind::Clipboard, "ClipboardFrame", "AllClips", "ClipFrame", kClipboardLeft, 0,
                kTallHeader);
    buildColumn(ColumnKind::Palette4, "Palette4Frame", "AllP4s", "P4Frame", kClipboardLeft, kParkedTop,
                kTallHeader);
    buildColumn(ColumnKind::Centre, "PaletteFrame", "Allpals", "PalFrame", kPaletteLeft, 0, kShortHeader);
    buildColumn(ColumnKind::Group, "LibraryFrame", "AllLibs", "LibFrame", kLibraryLeft, 0, kShortHeader);
    buildGroupPanel();
    m_holdFocus = addControl(
        this, {.objectName = "Holdfocus", .geometry = QRect(0, 0, 0, 0), .spoken = "Clip columns"});
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    m_controls = new ControlPanel(this);
    m_quickHelp = new QuickHelpPanel(this);
    m_finder = new FinderFrame(this);
    m_finder->text()->installEventFilter(this);
    m_faces = new ColumnFaces(m_frames[index(ColumnKind::Clipboard)], m_frames[index(ColumnKind::Palette4)]);
    connect(m_controls, &ControlPanel::captureToggleRequested, this, &EditWindow::captureToggleRequested);
    connect(m_controls, &ControlPanel::formFillChosen, this, &EditWindow::formFillChosen);
    connect(m_faces, &ColumnFaces::captureToggleRequested, this, &EditWindow::captureToggleRequested);
    connect(m_faces, &ColumnFaces::directPasteRequested, this, &EditWindow::directPasteRequested);
    m_pastingKeys.createFirstLabels();
    m_dropPanels = new DropPanels(this);
    m_dragDrop = new ColumnDragDrop(*this, m_model, *m_dropPanels);
    for (const auto &column : m_slots)
        for (QLabel *slot : column)
            m_dragDrop->watch(slot);
    for (QLabel *header : m_headers)
        m_dragDrop->watch(header);
    // A drag takes over the press: the release that ends it is no click,
    // wherever Qt delivers it once the drag is over (its drag loop posts the
    // release anew, placed by the drop point in this window's coordinates).
    connect(m_dragDrop, &ColumnDragDrop::dragRequested, this, [this] { m_pressed = nullptr; });

    connect(&m_model, &ColumnModel::slotChanged, this, &EditWindow::showSlot);
    connect(&m_model, &ColumnModel::pastingKeyColourChanged, this,
            [this] { m_pastingKeys.setColour(m_model.pastingKeyColour()); });
    connect(&m_model, &ColumnModel::hoverRestored, this, [this](int kind, int slot) {
        QLabel *label = m_slots[kind - 1][slot];
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    });
    connect(&m_model, &ColumnModel::headerChanged, this, &EditWindow::showHeader);
    connect(&m_model, &ColumnModel::frameChanged, this, &EditWindow::showFrame);
    connect(&m_model, &ColumnModel::nameDisplaysChanged, this, &EditWindow::showNameDisplays);
}

void EditWindow::buildColumn(ColumnKind kind, const char *frameName, const char *headerName,
                             const char *slotName, int left, int top, int headerHeight)
{
    auto *frame = addControl<QFrame>(this, {.objectName = frameName,
                                            .geometry = twipsRect(left, top, kFrameWidth, kFrameHeight),
                                            .spoken = columnName(int(kind))});
    frame->setAutoFillBackground(true);
    frame->setProperty("frameKind", int(kind));
    m_frames[index(kind)] = frame;

    QLabel *header =
        borderedLabel(frame, {.objectName = headerName,
                              .geometry = twipsRect(kInnerLeft, kHeaderTop, kInnerWidth, headerHeight)});
    header->setAlignment(Qt::AlignCenter);
    header->setCursor(Qt::PointingHandCursor);
    header->setProperty("headerKind", int(kind));
    header->setMouseTracking(true);
    header->installEventFilter(this);
    m_headers[index(kind)] = header;

    for (int s = 0; s < kSlotsPerColumn; ++s) {
        QLabel *label = borderedLabel(
            frame, {.objectName = slotName,
                    .geometry = twipsRect(kInnerLeft, kSlotTop + kSlotPitch * s, kInnerWidth, kSlotHeight)});
        label->setProperty("slot", s);
        label->setProperty("columnKind", int(kind));
        label->setIndent(2);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        m_slots[index(kind)][s] = label;
    }
    showFrame(int(kind));
    showHeader(int(kind)); // also names the header and the slots for the reader
}

void EditWindow::buildGroupPanel()
{
    m_groupPanel = addControl<QFrame>(
        this, {.objectName = "Picture2",
               .geometry = twipsRect(kPanelLeft, kGroupPanelTop, kGroupPanelWidth, kGroupPanelHeight),
               .spoken = "Group panel"});
    m_groupPanel->setFrameShape(QFrame::StyledPanel);
    const int labelWidth = kGroupPanelWidth - 2 * 60;
    // Named for what they show; the names themselves are their descriptions.
    m_showLibName = borderedLabel(
        m_groupPanel,
        {.objectName = "ShowLibName", .geometry = twipsRect(60, 60, labelWidth, 300), .spoken = "Library"});
    m_showGroupName = borderedLabel(
        m_groupPanel,
        {.objectName = "ShowGroupName", .geometry = twipsRect(60, 390, labelWidth, 300), .spoken = "Group"});
    m_showFolder = addControl<QLabel>(m_groupPanel, {.objectName = "ShowFolder",
                                                     .geometry = twipsRect(60, 720, labelWidth, 240),
                                                     .spoken = "Library folder"});
    for (QLabel *label : {m_showGroupName, m_showLibName}) {
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
}

void EditWindow::showCaptureOff(bool off)
{
    m_controls->showCaptureOff(off);
    m_faces->showCaptureOff(off);
}

void EditWindow::keyReleaseEvent(QKeyEvent *event)
{
    previewKeyRelease(event);
    QWidget::keyReleaseEvent(event);
}

void EditWindow::previewKeyRelease(QKeyEvent *event)
{
    if (isMinimized())
        return;
    if (event->key() == Qt::Key_Alt)
        emit altReleased();
    // Only a key that went down in this window counts: the release of the
    // key that closed a dialog (Esc, Enter) is not meant for the window.
    if (event->isAutoRepeat() || !m_keysDown.contains(event->key()))
        return;
    // Ctrl+L released after Ctrl is still Ctrl+L: the modifiers held when
    // the key went down count as well.
    const Qt::KeyboardModifiers modifiers = event->modifiers() | m_keysDown.take(event->key());
    emit keyReleased(event->key(), modifiers, event->nativeScanCode());
}

bool EditWindow::event(QEvent *event)
{
    // A key let go in another window never comes back here.
    if (event->type() == QEvent::WindowDeactivate)
        m_keysDown.clear();
    // A window that leaves the screen ends the click under way: a release
    // after it comes back belongs to nothing.
    if (event->type() == QEvent::Hide || (event->type() == QEvent::WindowStateChange && isMinimized()))
        m_pressed = nullptr;
    return QWidget::event(event);
}

void EditWindow::keyPressEvent(QKeyEvent *event)
{
    m_keysDown.insert(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void EditWindow::holdFocus()
{
    if (!isVisible())
        return;
    m_holdFocus->setFocus(Qt::OtherFocusReason);
    // The user worked with a control of the window. (The focus a window
    // manager hands over when the window is merely activated does not count.)
    emit holdFocusGained();
}

static MouseButton buttonOf(const QMouseEvent *mouse)
{
    return mouse->button() == Qt::LeftButton    ? MouseButton::Left
           : mouse->button() == Qt::RightButton ? MouseButton::Right
                                                : MouseButton::Other;
}

bool EditWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The search box types the keys pressed in it; their releases (Enter,
    // Esc) belong to the window, as for every control of the window.
    if (watched == m_finder->text()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            m_keysDown.insert(key->key(), key->modifiers());
        } else if (event->type() == QEvent::KeyRelease) {
            previewKeyRelease(static_cast<QKeyEvent *>(event));
            return true;
        }
        return false;
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (const QVariant kind = watched->property("columnKind"); kind.isValid())
            emit slotHovered(ColumnKind(kind.toInt()), watched->property("slot").toInt(), mouse->modifiers());
        else if (watched->property("headerKind").isValid() && mouse->buttons() == Qt::NoButton)
            emit headerHovered();
        return QWidget::eventFilter(watched, event);
    }
    if (!press && !release)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (release && mouse->button() == Qt::LeftButton &&
        (watched == m_showGroupName || watched == m_showLibName)) {
        emit watched == m_showGroupName ? groupNameClicked() : libraryNameClicked();
        return true;
    }
    const QVariant header = watched->property("headerKind");
    const QVariant kind = watched->property("columnKind");
    if (!header.isValid() && !kind.isValid())
        return QWidget::eventFilter(watched, event);
    // A release completes a click only on the slot or header its press went
    // down on, in the same interaction.
    const bool click = release && std::exchange(m_pressed, nullptr) == watched;
    if (press)
        m_pressed = watched;
    if (header.isValid()) {
        if (press)
            emit headerPressed(ColumnKind(header.toInt()));
        else if (click)
            emit headerReleased(ColumnKind(header.toInt()), buttonOf(mouse));
        return false;
    }
    const int slot = watched->property("slot").toInt();
    if (press)
        emit slotPressed(ColumnKind(kind.toInt()), slot, mouse->position().toPoint());
    else if (click)
        emit slotReleased(ColumnKind(kind.toInt()), slot, buttonOf(mouse), mouse->modifiers());
    return true;
}

void EditWindow::setBoldNames(bool bold)
{
    for (auto &column : m_slots) {
        for (QLabel *label : column) {
            QFont font = label->font();
            font.setBold(bold);
            label->setFont(font);
        }
    }
}

void EditWindow::applySmallFontLayout()
{
    m_pastingKeys.applySmallFontLayout();
    for (ColumnKind kind : {ColumnKind::Clipboard, ColumnKind::Centre, ColumnKind::Group}) {
        for (QLabel *label : m_slots[index(kind)])
            label->resize(label->width(), px(kSmallFontSlotHeight));
    }
}

void EditWindow::showSlot(int kind, int slot)
{
    const SlotView &view = m_model.slot(ColumnKind(kind), slot);
    QLabel *label = m_slots[kind - 1][slot];
    showDescribedText(label, view.caption);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, storedColour(view.backColour, palette));
    // The slot under the pointer is painted in the selection's colours.
    if (view.backColour == kHighlightColour)
        palette.setColor(QPalette::WindowText, storedColour(kHighlightTextColour, palette));
    label->setPalette(palette);
}

void EditWindow::showHeader(int kind)
{
    const HeaderView &view = m_model.header(ColumnKind(kind));
    QLabel *label = m_headers[kind - 1];
    label->setText(view.caption);
    paintLabel(label, view.backColour, view.bold, view.italic);
    // The reader names the column by its header, and each slot by the column and its number.
    const QString title = view.caption.trimmed().isEmpty() ? columnName(kind) : view.caption.trimmed();
    if (label->accessibleName() == title)
        return;
    label->setAccessibleName(title);
    for (int s = 0; s < kSlotsPerColumn; ++s)
        m_slots[kind - 1][s]->setAccessibleName(QStringLiteral("%1 slot %2").arg(title).arg(s + 1));
}

void EditWindow::showFrame(int kind)
{
    QFrame *frame = m_frames[kind - 1];
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, storedColour(m_model.frameColour(ColumnKind(kind)), palette));
    frame->setPalette(palette);
}

void EditWindow::showNameDisplays()
{
    const NameLabel &group = m_model.shownGroupName();
    const NameLabel &library = m_model.shownLibraryName();
    showDescribedText(m_showGroupName, group.caption);
    paintLabel(m_showGroupName, group.highlight.backColour, group.highlight.bold != 0,
               group.highlight.italic != 0);
    showDescribedText(m_showLibName, library.caption);
    paintLabel(m_showLibName, library.highlight.backColour, library.highlight.bold != 0,
               library.highlight.italic != 0);
    showDescribedText(m_showFolder, m_model.shownFolder());
}

} // namespace rovan
