/*
 * Keeps a process-wide set of the native ids of every top-level window that has been shown, filled
 * by an event filter on the application, so that isOwnWindow still recognises windows closed
 * since. Windows open now are also matched by walking the top-level widgets.
 */
#include "OwnWindows.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace rovan {

namespace {
QSet<WindowId> &shownWindows()
{
    static QSet<WindowId> windows;
    return windows;
}

class ShowWatcher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            // Only windows already created are taken, because winId() on an uncreated widget would
            // create a native window.
            if (widget->isWindow() && widget->testAttribute(Qt::WA_WState_Created))
                shownWindows().insert(widget->winId());
        }
        // Returns false so the Show event still reaches the widget.
        return false;
    }
};
} // namespace

void rememberOwnWindows()
{
    // The filter is parented to qApp, so the application owns and deletes it.
    qApp->installEventFilter(new ShowWatcher(qApp));
}

bool isOwnWindow(WindowId window)
{
    // A null id is never taken as one of the program's windows.
    if (!window)
        return false;
    if (shownWindows().contains(window))
        return true;
    // This walk also finds created windows that the filter never saw shown.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->testAttribute(Qt::WA_WState_Created) && widget->winId() == window)
            return true;
    }
    return false;
}

} // namespace rovan
