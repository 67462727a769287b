#pragma once

#include "mainwindow/ColumnFaces.h"
#include "mainwindow/ColumnModel.h"
#include "mainwindow/ControlPanel.h"
#include "mainwindow/PastingKeyLabels.h"
#include "mainwindow/SlotActions.h"

#include <QHash>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QKeyEvent;

namespace rovan {

class ColumnDragDrop;
class DropPanels;
class FinderFrame;
class QuickHelpPanel;

// The main window "Edit": the clipboard (or palette 4), palette and group
// columns of 30 slots each, and the panel of group and library names.
class EditWindow : public QWidget
{
    Q_OBJECT
public:
    // Design size of the window in twips.
    static constexpr int kWidthTwips = 11940;
    static constexpr int kHeightTwips = 8136;

    explicit EditWindow(ColumnModel &model, QWidget *parent = nullptr);

    QFrame *columnFrame(ColumnKind kind) const { return m_frames[index(kind)]; }
    QLabel *header(ColumnKind kind) const { return m_headers[index(kind)]; }
    QLabel *slotLabel(ColumnKind kind, int slot) const { return m_slots[index(kind)][slot]; }
    QLabel *shownGroupName() const { return m_showGroupName; }
    QLabel *shownLibraryName() const { return m_showLibName; }
    QLabel *shownFolder() const { return m_showFolder; }
    // The group panel "Picture2": the name boxes, and below them room for the group controls.
    QFrame *groupPanel() const { return m_groupPanel; }
    QPushButton *captureButton() const { return m_controls->captureButton(); }
    QLabel *redFrown(int index) const { return m_faces->redFrown(index); }
    QLabel *indirectFace(int index) const { return m_faces->indirectFace(index); }
    QPushButton *pasteOrFillButton(int index) const { return m_controls->pasteOrFillButton(index); }
    PastingKeyLabels &pastingKeys() { return m_pastingKeys; }
    DropPanels &dropPanels() { return *m_dropPanels; }
    ColumnDragDrop &dragDrop() { return *m_dragDrop; }
    ControlPanel &controlPanel() { return *m_controls; }
    FinderFrame &finder() { return *m_finder; }
    // The hidden box "Holdfocus" to which the window's buttons pass the focus.
    QWidget *focusHolder() const { return m_holdFocus; }
    QuickHelpPanel &quickHelp() const { return *m_quickHelp; }
    void holdFocus();

    // The capture switch's look: a red button and the red faces while capture is off.
    void showCaptureOff(bool off);
    // The faces that say the default paste mode is Indirect.
    void showIndirectFaces(bool shown) { m_faces->showIndirect(shown); }
    // The form-fill switch's look: "P" green or "F" red.
    void showFormFill(bool on) { m_controls->showFormFill(on); }

    // Clip names (and the viewer text) in bold or regular weight.
    void setBoldNames(bool bold);
    // At 15 twips per pixel the slots of the clipboard, centre and group
    // columns are 250 twips high instead of 240.
    void applySmallFontLayout();

signals:
    void slotPressed(ColumnKind kind, int slot, QPoint position);
    // The pointer moved over a slot (with the Shift, Ctrl and Alt state).
    void slotHovered(ColumnKind kind, int slot, Qt::KeyboardModifiers modifiers);
    void slotReleased(ColumnKind kind, int slot, MouseButton button, Qt::KeyboardModifiers modifiers);
    // The capture switch or one of the red faces was released.
    void captureToggleRequested();
    // An indirect-paste face was released: back to direct pasting.
    void directPasteRequested();
    // "P" (false) or "F" (true) of the form-fill switch was released.
    void formFillChosen(bool formFill);
    void altReleased();
    // Any key released over the window while it is not minimized.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    // A left click on the group or library name box.
    void groupNameClicked();
    void libraryNameClicked();
    void headerPressed(ColumnKind kind);
    // The pointer moved over a column header with no button held.
    void headerHovered();
    void headerReleased(ColumnKind kind, MouseButton button);
    // A control of the window passed the focus to the hidden focus holder:
    // the user works with the window.
    void holdFocusGained();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static int index(ColumnKind kind) { return int(kind) - 1; }
    void buildColumn(ColumnKind kind, const char *frameName, const char *headerName, const char *slotName,
                     int left, int top, int headerHeight);
    void buildGroupPanel();
    void showSlot(int kind, int slot);
    void showHeader(int kind);
    void showFrame(int kind);
    void showNameDisplays();
    void previewKeyRelease(QKeyEvent *event);

    ColumnModel &m_model;
    std::array<QFrame *, kColumnKinds> m_frames{};
    std::array<QLabel *, kColumnKinds> m_headers{};
    std::array<std::array<QLabel *, kSlotsPerColumn>, kColumnKinds> m_slots{};
    QFrame *m_groupPanel = nullptr;
    QLabel *m_showGroupName = nullptr;
    QLabel *m_showLibName = nullptr;
    QLabel *m_showFolder = nullptr;
    ControlPanel *m_controls = nullptr;
    ColumnFaces *m_faces = nullptr;
    DropPanels *m_dropPanels = nullptr;
    FinderFrame *m_finder = nullptr;
    QWidget *m_holdFocus = nullptr;
    QuickHelpPanel *m_quickHelp = nullptr;
    ColumnDragDrop *m_dragDrop = nullptr;
    PastingKeyLabels m_pastingKeys;
    // The keys that went down in this window, with the modifiers held then.
    QHash<int, Qt::KeyboardModifiers> m_keysDown;
    // The slot or header a mouse button went down on, until its click ends.
    QObject *m_pressed = nullptr;
};

} // namespace rovan
