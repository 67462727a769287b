#pragma once

#include "library/GroupNavigator.h"

#include <QWidget>

#include <array>

class QPushButton;
class QRadioButton;

namespace rovan {

// The buttons of the group panel "Picture2", below its name boxes: the
// recorder buttons that browse the groups in use, the run speed, "Next Empty
// Group", the naming buttons, "Delete Library" and the choice of the control
// column.
class GroupControls : public QWidget
{
    Q_OBJECT
public:
    GroupControls(GroupNavigator &navigator, int speed, QWidget *parent);

    // ">", "<", ">>", "<<", "Stop" by their index.
    QPushButton *videoButton(int index) const { return m_video[index]; }
    QPushButton *emptyButton() const { return m_emptyButton; }
    QPushButton *nameGroupButton() const { return m_nameGroupButton; }
    QPushButton *nameLibraryButton() const { return m_nameLibButton; }
    QPushButton *deleteLibraryButton() const { return m_delLibButton; }
    QRadioButton *speedOption(int index) const { return m_speed[index]; }
    QRadioButton *controlColumnOption(int index) const { return m_controlColumn[index]; }

    // The control-column choice only means something while two groups show.
    void enableControlColumnChoice(bool enabled);
    // " Right Column" selected: the controls work on the right column again.
    void selectRightColumn();

signals:
    void nameGroupRequested();
    void nameLibraryRequested();
    void deleteLibraryRequested();

private:
    void showBrowseState();

    GroupNavigator &m_navigator;
    std::array<QPushButton *, 5> m_video{};
    std::array<QRadioButton *, 3> m_speed{};
    std::array<QRadioButton *, 2> m_controlColumn{};
    QPushButton *m_emptyButton = nullptr;
    QPushButton *m_nameGroupButton = nullptr;
    QPushButton *m_nameLibButton = nullptr;
    QPushButton *m_delLibButton = nullptr;
};

} // namespace rovan
