#pragma once

#include "SerialPorts.h"

namespace rovan {

// Serial lines through QSerialPort. Port n is ttyS(n - 1) in the device
// folder; the other modem devices are its ttyACM* and ttyUSB*. The folder is
// /dev, or one a test fills with links to pseudo-terminals that play a modem.
class QtSerialPorts : public SerialPorts
{
public:
    explicit QtSerialPorts(const QString &deviceFolder = QStringLiteral("/dev"));

    QString numberedPort(int number) const override;
    QStringList otherModemPorts() const override;
    std::unique_ptr<SerialLine> open(const QString &device) override;

private:
    QString m_folder;
};

} // namespace rovan
