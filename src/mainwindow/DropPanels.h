#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QPushButton;

namespace rovan {

// The targets that come into view while something is dragged: the red
// delete target over the group controls and, over the viewer, either the
// "Edit in" panel (one clip) or the two bulk-paste areas (a whole column).
class DropPanels : public QObject
{
    Q_OBJECT
public:
    explicit DropPanels(QWidget *window);

    // A drag began: the delete target, and the panel for one clip or a column.
    void showTrash(bool oneClip);
    // The panels go again.
    void hideTrash();
    bool trashShown() const;

    // The smaller targets over the floating column (On Top Mode): the delete
    // target over its lower end (position 1) or its upper end (2) while one
    // clip is dragged, and the bulk-paste areas with their delete target
    // while a whole column is.
    void showTrash2(int position);
    void hideTrash2();
    void showBulkFrame();
    void hideBulkFrame();
    // Every drop panel goes.
    void hideAll();
    // Whether any drop panel is up (not hidden), for the state report.
    bool anyShown() const;
    // The favourite programs' names on the four "Edit in" targets.
    void setProgramNames(const std::array<QString, 4> &names);

    QFrame *trash() const { return m_trash; }
    QFrame *editIn() const { return m_editIn; }
    QFrame *bulkPanel() const { return m_bulk; }
    QFrame *bulkChoosingSpacing() const { return m_bulkChoosing; }
    QFrame *bulkLastSpacing() const { return m_bulkLast; }
    // The floating column's targets: delete targets 0 and 1, bulk areas 1.
    QFrame *trash2(int index) const { return m_trash2[index]; }
    QFrame *floatingBulkPanel() const { return m_bulk2; }
    QFrame *floatingChoosingSpacing() const { return m_bulkChoosing2; }
    QFrame *floatingLastSpacing() const { return m_bulkLast2; }

signals:
    // The delete target came up for a drag in the full window.
    void trashCameUp();

private:
    QFrame *m_trash = nullptr;
    QFrame *m_editIn = nullptr;
    std::array<QPushButton *, 4> m_editInTargets{};
    QFrame *m_bulk = nullptr;
    QFrame *m_bulkChoosing = nullptr;
    QFrame *m_bulkLast = nullptr;
    std::array<QFrame *, 2> m_trash2{};
    QFrame *m_bulk2 = nullptr;
    QFrame *m_bulkChoosing2 = nullptr;
    QFrame *m_bulkLast2 = nullptr;
};

} // namespace rovan
