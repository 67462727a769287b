#pragma once

#include "ModemReply.h"
#include "platform/SerialPorts.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace rovan {

// The conversation with a modem. Finding it: each candidate device in turn
// is opened and sent "ATZ" CR; what it said so far is dropped; then "AT" CR
// LF, and the first device that answers with a line reading "OK" within the
// answer wait dials the first part ("ATDT" part ";" CR; the semicolon keeps
// the modem in command mode for the parts that follow) and stays open. A device that
// cannot be opened, says something else, says nothing or fails on the way is
// closed and the next one tried. Every step runs from the event loop.
class ModemDialler : public QObject
{
    Q_OBJECT
public:
    // How long a device has to answer "OK". A modem answers "AT" within a
    // tenth of a second, and one just reset by "ATZ" within about a second;
    // the wait is paid only by devices that open and stay silent or answer
    // something else.
    static constexpr int kAnswerWaitMs = 2000;

    explicit ModemDialler(SerialPorts &ports, int answerWaitMs = kAnswerWaitMs, QObject *parent = nullptr);
    ~ModemDialler() override;

    // Starts looking for the modem among the devices, in order, to dial the
    // part on it; returns at once. Ends with dialled() or noModem().
    void findAndDial(const QStringList &devices, const QString &part);
    // Dials a further part on the modem found; nothing without one.
    void dial(const QString &part);
    // Hangs up ("ATH" CR) and closes the modem's device; ends a search under
    // way. Errors are ignored.
    void hangUp();

    bool searching() const { return m_searching; }
    // The device the modem answered on; empty before.
    QString modemDevice() const { return m_modemDevice; }

signals:
    void dialled();
    void noModem();

private:
    void tryNextDevice();
    void replyArrived();
    void deviceFailed();
    void giveUpOnDevice();
    static QByteArray dialCommand(const QString &part);

    SerialPorts &m_ports;
    QStringList m_devices;
    qsizetype m_next = 0;
    QString m_firstPart;
    ModemReply m_reply;
    QString m_modemDevice;
    std::unique_ptr<SerialLine> m_line;
    // Counts opened lines: a failure reported for a line already given up is ignored.
    quint64 m_lineNumber = 0;
    bool m_searching = false;
    QTimer m_answerWait;
};

} // namespace rovan
