#pragma once

#include "mainwindow/ColumnModel.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

namespace rovan {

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

    // Clip names (and the viewer text) in bold or regular weight.
    void setBoldNames(bool bold);
    // At 15 twips per pixel the slots of the clipboard, centre and group
    // columns are 250 twips high instead of 240.
    void applySmallFontLayout();

private:
    static int index(ColumnKind kind) { return int(kind) - 1; }
    void buildColumn(ColumnKind kind, const char *frameName, const char *headerName,
                     const char *slotName, int left, int top, int headerHeight);
    void buildNamePanel();
    void showSlot(int kind, int slot);
    void showHeader(int kind);
    void showFrame(int kind);
    void showNameDisplays();

    ColumnModel &m_model;
    std::array<QFrame *, kColumnKinds> m_frames{};
    std::array<QLabel *, kColumnKinds> m_headers{};
    std::array<std::array<QLabel *, kSlotsPerColumn>, kColumnKinds> m_slots{};
    QLabel *m_showGroupName = nullptr;
    QLabel *m_showLibName = nullptr;
    QLabel *m_showFolder = nullptr;
};

} // namespace rovan
