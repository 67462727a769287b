/*
 * Turns a viewer text into the number to dial and its parts, and lists the serial devices to look
 * for a modem on.
 */
#include "Dialling.h"

#include "platform/SerialPorts.h"

namespace rovan {

namespace {
// Auto-Find tries the numbered ports up to this one.
constexpr int kHighestAutoFindPort = 16;
} // namespace

QString numberToDial(const QString &viewerText)
{
    const QString allowed = QLatin1String(kDialCharacters);
    QString number;
    // Blanks inside are dropped as well: "(555) 123-4567" gives "5551234567".
    for (const QChar c : viewerText.trimmed()) {
        if (allowed.contains(c))
            number.append(c);
    }
    return number;
}

QStringList numberParts(const QString &number)
{
    return number.split(QLatin1Char('?'));
}

QStringList modemPortsToTry(const SerialPorts &ports, int modemPort)
{
    // Any positive port number gives that device alone.
    if (modemPort > 0)
        return {ports.numberedPort(modemPort)};
    QStringList devices;
    for (int port = 1; port <= kHighestAutoFindPort; ++port)
        devices.append(ports.numberedPort(port));
    return devices + ports.otherModemPorts();
}

} // namespace rovan
