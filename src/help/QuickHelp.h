#pragma once

#include "help/HelpRoutine.h"
#include "help/HelpTables.h"

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace rovan {

// Quick help for every window that has a help area: as the pointer moves
// over a control, the control's help key goes to its window's help routine
// and what the routine returns fills the window's help labels ("HelpLabel(0)"
// the title, "HelpLabel(1)" the text, or a single "HelpLabel"). Holding
// Shift, Ctrl or Alt keeps the help as it is, so the pointer can reach the
// help area without changing it.
//
// One filter on the application sees every pointer move, also over controls
// that do not track the mouse themselves. Windows are known by their object
// name; a window's routine forgets its last key whenever the window opens.
class QuickHelp : public QObject
{
    Q_OBJECT
public:
    using Routine = std::function<std::optional<HelpText>(const QString &key, int index)>;

    explicit QuickHelp(QObject *parent = nullptr);
    ~QuickHelp() override;

    // Explains the controls of the window named windowName with routine;
    // reset runs as the window opens.
    void addWindow(const QString &windowName, HelpWindow kind, Routine routine, std::function<void()> reset);

    // Fills the help labels of window.
    static void display(QWidget *window, const HelpText &help);

signals:
    // The help of a control was shown in the window named windowName.
    void shown(const QString &windowName, const QString &key, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Explained {
        HelpWindow kind;
        Routine routine;
        std::function<void()> reset;
    };
    void pointerMoved(QWidget *widget);

    QHash<QString, Explained> m_windows;
    // A move that no control takes goes on to its parents: each move is
    // looked at once.
    quint64 m_lastMoveTime = 0;
    QPointF m_lastMovePosition;
};

// The key and index a control sends, from the control up to its window:
// its "helpKey" property where it has one, else its name in the window's
// table; the index is its "slot" or "index" property. Empty when no control
// on the way has help.
std::pair<QString, int> helpKeyOf(QWidget *control, HelpWindow kind);

} // namespace rovan
