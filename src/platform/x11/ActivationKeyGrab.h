#pragma once

#include <QObject>

#include <functional>

struct xcb_connection_t;
class QSocketNotifier;

namespace rovan {

// The activation key grabbed on the root window of an X connection of its
// own, in every lock state, with the keyboard left running (asynchronous):
// the key never reaches the application in front and the keyboard never
// waits for this program.
class ActivationKeyGrab : public QObject
{
public:
    enum class Result { Off, Grabbed, Taken, Unavailable };

    ActivationKeyGrab();
    ~ActivationKeyGrab() override;

    // Grabs F2..F12 given as 2..12; any other number lets go.
    Result grab(int functionKey);
    std::function<void()> onRelease;

private:
    void ungrab();
    bool grabKeycodes();
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    int m_functionKey = 0;
    QList<quint8> m_keycodes;
};

} // namespace rovan
