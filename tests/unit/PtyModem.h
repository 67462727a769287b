#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

// A pseudo-terminal that plays a modem (or a device that is not one): the
// program opens its terminal end as a serial port, the test keeps the other
// end, records every byte the program sends and answers from the event loop.
class PtyModem
{
public:
    enum Behaviour {
        Answers,       // "OK" after every command
        Silent,        // never says anything
        Garbage,       // answers every command with something that is not "OK"
        HangsUp,       // goes away at the first command
        HangsUpOnDial, // answers "OK", goes away at the first "ATDT"
        Echoes,        // echoes every command, as modems do by default, then "OK"
        BootLog,       // a console: answers with a start-up log line that holds "OK"
    };

    explicit PtyModem(Behaviour behaviour) : m_behaviour(behaviour)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_device = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open here as well: the line does not hang up when the program
        // closes its end, so the test still reads the last bytes it sent.
        m_terminal = ::open(m_device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Raw, as a serial line to a modem is: no echo of the modem's answers
        // back to it, also after the program closed its end and put back the
        // settings it found.
        termios raw{};
        if (m_terminal >= 0 && ::tcgetattr(m_terminal, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_terminal, TCSANOW, &raw);
        }
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readSome(); });
    }
    ~PtyModem()
    {
        hangUp();
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    PtyModem(const PtyModem &) = delete;
    PtyModem &operator=(const PtyModem &) = delete;

    bool isOpen() const { return m_master >= 0 && m_terminal >= 0; }
    // The terminal end the program opens.
    QString device() const { return m_device; }
    // Every byte the program sent.
    QByteArray transcript;

private:
    void readSome()
    {
        char buffer[4096];
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0) {
            m_notifier->setEnabled(false);
            return;
        }
        transcript.append(buffer, count);
        m_pending.append(buffer, count);
        for (qsizetype end = m_pending.indexOf('\r'); end >= 0 && m_master >= 0;
             end = m_pending.indexOf('\r')) {
            const QByteArray command = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            answer(command);
        }
    }

    void answer(const QByteArray &command)
    {
        switch (m_behaviour) {
        case Answers: say("\r\nOK\r\n"); break;
        case Silent: break;
        case Garbage: say("\r\n\x07+++ERR0R ~~ \xff\r\n"); break;
        case HangsUp: hangUp(); break;
        case Echoes: say(command + "\r\r\nOK\r\n"); break;
        case BootLog: say("\r\n[  OK  ] Started Getty on ttyS0.\r\n"); break;
        case HangsUpOnDial:
            if (command.startsWith("ATDT"))
                hangUp();
            else
                say("\r\nOK\r\n");
            break;
        }
    }

    void say(const QByteArray &reply)
    {
        if (::write(m_master, reply.constData(), size_t(reply.size())) != reply.size())
            m_notifier->setEnabled(false);
    }

    void hangUp()
    {
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    Behaviour m_behaviour;
    int m_master = -1;
    int m_terminal = -1;
    QString m_device;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
