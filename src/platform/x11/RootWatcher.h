#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

namespace rovan {

// Follows the window manager's active window and client list through
// property changes on the root window, on an X connection of its own whose
// events the event loop delivers: the program wakes only when they change.
class RootWatcher : public QObject
{
    Q_OBJECT
public:
    RootWatcher(std::function<void()> onActiveChanged, std::function<void()> onListChanged);
    ~RootWatcher() override;

    // False when there is no window manager that keeps the active window.
    bool open();

private:
    void drainEvents();

    std::function<void()> m_onActiveChanged;
    std::function<void()> m_onListChanged;
    xcb_connection_t *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    quint32 m_activeAtom = 0;
    quint32 m_listAtom = 0;
};

} // namespace rovan
