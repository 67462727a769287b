#pragma once

#include "mainwindow/WindowModes.h"

#include <QObject>

#include <functional>

namespace rovan {

class EditWindow;

// Floats a column in a narrow window that stays on top of the user's
// application (On Top Mode) and brings it back, and swaps palette 4 into the
// left column. The header clicks of the main window come here.
class WindowModeController : public QObject
{
    Q_OBJECT
public:
    WindowModeController(EditWindow &edit, ColumnModel &model);

    const WindowModeState &state() const { return m_state; }
    bool isOnTop() const { return m_state.onTop; }

    // A left release on a column header: float the column, or bring it back.
    void toggleFloat(ColumnKind kind);
    // Escape in On Top Mode: as a click on the floated column's header.
    void leaveOnTop();
    void showPalette4(bool shown);
    // The capture tick saw the floating window here (twips).
    void setFloatingPosition(QPoint topLeft) { m_state.floatingPosition = topLeft; }

    // Set by the program: the screen's size in twips, activating the target
    // window, and the explanation shown on a float unless turned off.
    std::function<QSize()> screenSizeTwips;
    std::function<void()> activateTarget;
    // The explanation returns whether it was shown.
    std::function<bool()> explainOnTopMode;

signals:
    void onTopChanged(bool on);

private:
    void floatColumn(ColumnKind kind);
    void returnColumn();
    QList<ColumnKind> otherColumns(ColumnKind kind) const;
    void setHeaderTip(ColumnKind kind, const QString &tip);

    EditWindow &m_edit;
    ColumnModel &m_model;
    WindowModeState m_state;
    bool m_changing = false;
};

} // namespace rovan
