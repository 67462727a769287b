/*
 * Holds the parts of a number and the index of the part shown, and drives a ModemDialler. start
 * hands part zero to the modem search; each later continueDialling sends the next part. changed()
 * tells the window to redraw.
 */
#include "PhoneCall.h"

#include "Dialling.h"

namespace rovan {

PhoneCall::PhoneCall(SerialPorts &ports, int answerWaitMs, QObject *parent)
    : QObject(parent), m_ports(ports), m_modem(ports, answerWaitMs)
{
    connect(&m_modem, &ModemDialler::dialled, this, [this] {
        m_dialling = true;
        emit changed();
        // A number of one part is finished as soon as the modem has dialled it.
        if (!moreParts())
            emit lastPartDialled();
    });
    connect(&m_modem, &ModemDialler::noModem, this, &PhoneCall::noModem);
}

void PhoneCall::start(const QString &number, int modemPort)
{
    m_parts = numberParts(number);
    m_index = 0;
    m_dialling = false;
    showPart();
    m_modem.findAndDial(modemPortsToTry(m_ports, modemPort), m_parts.first());
}

void PhoneCall::showPart()
{
    m_status = QLatin1String(kDialing) + m_parts.at(m_index);
    emit changed();
}

void PhoneCall::continueDialling()
{
    if (!canContinue())
        return;
    // canContinue has just checked that a next part exists, so the index stays within m_parts.
    ++m_index;
    showPart();
    m_modem.dial(m_parts.at(m_index));
    if (!moreParts())
        emit lastPartDialled();
}

void PhoneCall::hangUp()
{
    m_dialling = false;
    m_modem.hangUp();
    emit changed();
}

} // namespace rovan
