#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace rovan {

class XcbConnection;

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
    void propertyChanged(quint32 atom);
    void burstDone();

    std::function<void()> m_onActiveChanged;
    std::function<void()> m_onListChanged;
    std::unique_ptr<XcbConnection> m_connection;
    quint32 m_activeAtom = 0;
    quint32 m_listAtom = 0;
    // What changed in the burst of events being handled.
    bool m_activeChanged = false;
    bool m_listChanged = false;
};

} // namespace rovan
