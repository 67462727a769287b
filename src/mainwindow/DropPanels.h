#pragma once

#include <QFrame>

class QLabel;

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

    QFrame *trash() const { return m_trash; }
    QFrame *editIn() const { return m_editIn; }
    QFrame *bulkPanel() const { return m_bulk; }
    QFrame *bulkChoosingSpacing() const { return m_bulkChoosing; }
    QFrame *bulkLastSpacing() const { return m_bulkLast; }

private:
    QFrame *m_trash = nullptr;
    QFrame *m_editIn = nullptr;
    QFrame *m_bulk = nullptr;
    QFrame *m_bulkChoosing = nullptr;
    QFrame *m_bulkLast = nullptr;
};

} // namespace rovan
