#pragma once

#include <QList>

#include <functional>
#include <memory>

namespace rovan {

class XcbConnection;

// The activation key grabbed on the root window of an X connection of its
// own, in every lock state, with the keyboard left running (asynchronous):
// the key never reaches the application in front and the keyboard never
// waits for this program.
class ActivationKeyGrab
{
public:
    enum class Result { Off, Grabbed, Taken, Unavailable };

    ActivationKeyGrab();
    ~ActivationKeyGrab();

    // Grabs F2..F12 given as 2..12; any other number lets go.
    Result grab(int functionKey);
    std::function<void()> onRelease;

private:
    void ungrab();
    bool grabKeycodes();
    void keyboardMapped();
    void keyReleased(quint8 keycode);

    std::unique_ptr<XcbConnection> m_connection;
    quint32 m_root = 0;
    int m_functionKey = 0;
    QList<quint8> m_keycodes;
};

} // namespace rovan
