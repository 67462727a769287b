#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace rovan {

// One serial line opened at 9600 baud, 8 data bits, no parity, one stop bit,
// no flow control. Destroying it closes the device.
class SerialLine
{
public:
    SerialLine() = default;
    virtual ~SerialLine() = default;
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // Queues bytes for sending and returns at once; false when the line has
    // failed and takes nothing more.
    virtual bool send(const QByteArray &bytes) = 0;
    // What has arrived since the last call.
    virtual QByteArray takeReceived() = 0;
    // Throws away what was received and not taken.
    virtual void discardReceived() = 0;
    // Throws away what was queued and not yet sent, so that what is sent
    // next goes out at once and closing never waits for output to drain.
    virtual void discardUnsent() = 0;
    // Handlers called from the event loop, never from inside a call of this
    // line: received when bytes can be taken, failed once the line broke (the
    // device went away, the other end closed it, a read or write failed).
    virtual void watch(std::function<void()> received, std::function<void()> failed) = 0;
};

// The serial ports of the machine, by the numbers the Options window offers
// ("Com 1" to "Com 7"; Auto-Find also tries up to 16), and the other devices
// a modem may sit on.
class SerialPorts
{
public:
    SerialPorts() = default;
    virtual ~SerialPorts() = default;
    SerialPorts(const SerialPorts &) = delete;
    SerialPorts &operator=(const SerialPorts &) = delete;

    // The device of port n, n from 1.
    virtual QString numberedPort(int number) const = 0;
    // Modem devices that have no number (USB and ACM modems), in name order,
    // as they are present now.
    virtual QStringList otherModemPorts() const = 0;
    // Opens a device as a serial line without waiting for it; null when it
    // does not exist, is held by another program, or is no terminal device
    // (a regular file or a FIFO is never written to).
    virtual std::unique_ptr<SerialLine> open(const QString &device) = 0;
};

} // namespace rovan
