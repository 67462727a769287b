#include "ModemDialler.h"

namespace rovan {

ModemDialler::ModemDialler(SerialPorts &ports, int answerWaitMs, QObject *parent)
    : QObject(parent), m_ports(ports)
{
    m_answerWait.setSingleShot(true);
    m_answerWait.setInterval(answerWaitMs);
    connect(&m_answerWait, &QTimer::timeout, this, &ModemDialler::giveUpOnDevice);
}

ModemDialler::~ModemDialler()
{
    hangUp();
}

QByteArray ModemDialler::dialCommand(const QString &part)
{
    return "ATDT" + part.toLatin1() + ";\r";
}

void ModemDialler::findAndDial(const QStringList &devices, const QString &part)
{
    hangUp();
    m_devices = devices;
    m_next = 0;
    m_firstPart = part;
    m_searching = true;
    // From the event loop: the caller sees dialled() or noModem() only after it returned.
    QTimer::singleShot(0, this, [this, search = m_lineNumber] {
        if (m_searching && search == m_lineNumber)
            tryNextDevice();
    });
}

void ModemDialler::tryNextDevice()
{
    while (m_next < m_devices.size()) {
        const QString device = m_devices.at(m_next++);
        std::unique_ptr<SerialLine> line = m_ports.open(device);
        if (!line)
            continue;
        const bool sent = line->send("ATZ\r");
        line->discardReceived();
        if (!sent || !line->send("AT\r\n"))
            continue;
        m_line = std::move(line);
        const quint64 number = ++m_lineNumber;
        m_reply.clear();
        m_line->watch(
            [this, number] {
                if (number == m_lineNumber)
                    replyArrived();
            },
            [this, number] {
                // Closing the line inside its own handler is not allowed: next turn.
                QTimer::singleShot(0, this, [this, number] {
                    if (number == m_lineNumber)
                        deviceFailed();
                });
            });
        m_answerWait.start();
        return;
    }
    m_searching = false;
    emit noModem();
}

void ModemDialler::replyArrived()
{
    if (!m_line)
        return;
    const QByteArray received = m_line->takeReceived();
    if (!m_searching)
        return; // a dialling modem's replies are not needed
    if (!m_reply.take(received))
        return;
    m_answerWait.stop();
    m_searching = false;
    m_modemDevice = m_devices.at(m_next - 1);
    m_line->send(dialCommand(m_firstPart));
    emit dialled();
}

void ModemDialler::deviceFailed()
{
    if (m_searching) {
        giveUpOnDevice();
        return;
    }
    // The modem went away after dialling: later parts and the hang-up have nothing to talk to.
    ++m_lineNumber;
    m_line.reset();
}

void ModemDialler::giveUpOnDevice()
{
    ++m_lineNumber;
    m_line.reset();
    m_answerWait.stop();
    if (m_searching)
        tryNextDevice();
}

void ModemDialler::dial(const QString &part)
{
    if (m_line && !m_searching)
        m_line->send(dialCommand(part));
}

void ModemDialler::hangUp()
{
    m_answerWait.stop();
    const bool wasSearching = std::exchange(m_searching, false);
    ++m_lineNumber;
    if (!m_line)
        return;
    std::unique_ptr<SerialLine> line = std::move(m_line);
    if (!wasSearching) {
        // A long dial string still going out is cut short: the hang-up goes first.
        line->discardUnsent();
        line->send("ATH\r");
    }
}

} // namespace rovan
