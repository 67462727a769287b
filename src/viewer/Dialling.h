#pragma once

#include <QString>
#include <QStringList>

namespace rovan {

class SerialPorts;

// The characters a number to dial keeps: digits, the comma (a pause) and the
// question mark that separates the parts of a calling-card number.
inline constexpr auto kDialCharacters = "1234567890,?";

// The number the Dial button dials for a viewer text: the text without its
// leading and trailing blanks, keeping only the dial characters, in order.
QString numberToDial(const QString &viewerText);

// The parts of a number, split at every "?": the parts before, between and
// after the question marks, empty ones included (a number ending in "?"
// has an empty last part). Always at least one part.
QStringList numberParts(const QString &number);

// The devices to look for the modem on. modemPort 0 (Auto-Find): ports 1 to
// 16, then the other modem devices; 1 to 7: that port alone.
QStringList modemPortsToTry(const SerialPorts &ports, int modemPort);

} // namespace rovan
