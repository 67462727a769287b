/*
 * Defers start-up work until the window's first paint has been handled or one second has passed,
 * whichever comes first. A minimized or hidden window gets the work on the next event-loop turn
 * instead.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QTimer>

namespace rovan {

namespace {

constexpr int kPaintBoundMs = 1000;

// Parented to the window, so it is destroyed with the window if the window goes first.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget &window, std::function<void()> work)
        : QObject(&window), m_window(window), m_work(std::move(work))
    {
        m_window.installEventFilter(this);
        QTimer::singleShot(kPaintBoundMs, this, [this] { run(); });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued: the paint under way finishes first.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        // Returning false lets every paint through unchanged.
        return false;
    }

private:
    void run()
    {
        // Both the paint and the bound can fire; m_done lets only the first of them run the work.
        if (m_done)
            return;
        m_done = true;
        m_window.removeEventFilter(this);
        m_work();
        deleteLater();
    }

    QWidget &m_window;
    std::function<void()> m_work;
    bool m_done = false;
};

} // namespace

void afterFirstPaint(QWidget &window, std::function<void()> work)
{
    // A window in this state may not paint for a long time, so the work is only queued, tied to
    // the window's lifetime.
    if (window.isMinimized() || !window.isVisible()) {
        QTimer::singleShot(0, &window, std::move(work));
        return;
    }
    new FirstPaintWatcher(window, std::move(work));
}

} // namespace rovan
