#pragma once

#include "library/ChooserActions.h"
#include "library/ChooserState.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace rovan {

class PointerMark;

// The chooser window: the 100 libraries of the data folder or the 100 groups
// of a library, each with its number and its name in its highlight. A click
// or a typed number and Enter chooses; a right click edits the name and
// highlight; dragging a named entry onto another moves it there.
class LibForm : public QDialog
{
    Q_OBJECT
public:
    LibForm(ChooserActions &actions, ChooserState &state, QWidget *parent = nullptr);

    // A number was clicked in a library mode: the group chooser follows.
    bool groupChooserNext() const { return m_groupChooserNext; }

    QLabel *item(int n) const { return m_items.at(n); }
    QLabel *hotkey(int n) const { return m_hotkeys.at(n); }
    PointerMark *pointer() const { return m_pointer; }
    QLabel *helpLabel() const { return m_helpLabel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Hit {
        int entry = -1;
        bool onNumber = false;
    };
    Hit hitOf(QObject *watched) const;
    Hit hitAt(const QPoint &globalPos) const;
    void paintEntry(int n);
    void paintAll();
    void placePointer();
    void hover(Hit hit, Qt::KeyboardModifiers modifiers);
    void mouseMoved(Hit hit, QMouseEvent *event);
    void released(Hit hit, QMouseEvent *event);
    void editHighlight(int n);

    ChooserActions &m_actions;
    ChooserState &m_state;
    std::array<QLabel *, kCatalogueEntries> m_items{};
    std::array<QLabel *, kCatalogueEntries> m_hotkeys{};
    PointerMark *m_pointer;
    QLabel *m_helpLabel;
    QPushButton *m_cancel;
    QWidget *m_focusHolder;
    QPoint m_pressPos;
    int m_dragged = -1;
    bool m_groupChooserNext = false;
};

} // namespace rovan
