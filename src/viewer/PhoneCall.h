#pragma once

#include "ModemDialler.h"

#include <QObject>
#include <QStringList>

namespace rovan {

// One call of the dialling window: the parts of the number, the part dialled
// last, and the modem that dials them. The first part is dialled on the
// modem found; each "Continue Dialling" dials the next one.
class PhoneCall : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kDialing = "Dialing.....";

    explicit PhoneCall(SerialPorts &ports, int answerWaitMs = ModemDialler::kAnswerWaitMs,
                       QObject *parent = nullptr);

    // Splits the number into its parts and looks for the modem (by the Modem
    // Port setting: 0 Auto-Find, n "Com n") to dial the first part.
    void start(const QString &number, int modemPort);
    // Dials the next part, when there is one and the modem has dialled the first.
    void continueDialling();
    // Hangs up and closes the modem's device.
    void hangUp();

    QString status() const { return m_status; }
    // Whether "Continue Dialling" is offered: a part is left to dial.
    bool moreParts() const { return m_index + 1 < m_parts.size(); }
    // Whether it can be used now: the modem has dialled.
    bool canContinue() const { return moreParts() && m_dialling; }
    const QStringList &parts() const { return m_parts; }
    int partIndex() const { return m_index; }
    const ModemDialler &modem() const { return m_modem; }

signals:
    // The status, the offer to continue or whether it can be used changed.
    void changed();
    // The last part went out to the modem.
    void lastPartDialled();
    void noModem();

private:
    void showPart();

    SerialPorts &m_ports;
    ModemDialler m_modem;
    QStringList m_parts;
    int m_index = 0;
    bool m_dialling = false;
    QString m_status;
};

} // namespace rovan
