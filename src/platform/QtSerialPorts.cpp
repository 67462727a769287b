#include "QtSerialPorts.h"

#include <QDir>
#include <QObject>
#include <QSerialPort>

#include <algorithm>

#include <unistd.h>

namespace rovan {

namespace {

// The line keeps at most this much received and not yet taken: a device
// that pours out data holds no more memory than this.
constexpr qint64 kReadBufferBytes = 4096;

class QtSerialLine : public SerialLine
{
public:
    explicit QtSerialLine(const QString &device) { m_port.setPortName(device); }
    ~QtSerialLine() override
    {
        // What can go out without waiting goes out (the hang-up command);
        // the rest is dropped by the close.
        if (m_port.isOpen()) {
            m_port.flush();
            m_port.close();
        }
    }

    bool open()
    {
        m_port.setBaudRate(QSerialPort::Baud9600);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        m_port.setReadBufferSize(kReadBufferBytes);
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        // QSerialPort refuses most files that are no terminal; this makes sure.
        if (!::isatty(int(m_port.handle()))) {
            m_port.close();
            return false;
        }
        return true;
    }

    bool send(const QByteArray &bytes) override
    {
        return !m_failed && m_port.isOpen() && m_port.write(bytes) == bytes.size();
    }
    QByteArray takeReceived() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }
    void discardReceived() override
    {
        if (m_port.isOpen()) {
            m_port.clear(QSerialPort::Input);
            m_port.readAll();
        }
    }
    void discardUnsent() override
    {
        if (m_port.isOpen())
            m_port.clear(QSerialPort::Output);
    }
    void watch(std::function<void()> received, std::function<void()> failed) override
    {
        m_received = std::move(received);
        m_failedHandler = std::move(failed);
        // Queued: a handler may close this line, which must not happen
        // inside the port's own signal.
        QObject::connect(
            &m_port, &QSerialPort::readyRead, &m_context,
            [this] {
                if (m_received)
                    m_received();
            },
            Qt::QueuedConnection);
        QObject::connect(
            &m_port, &QSerialPort::errorOccurred, &m_context,
            [this](QSerialPort::SerialPortError error) {
                if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_failed)
                    return;
                m_failed = true;
                if (m_failedHandler)
                    m_failedHandler();
            },
            Qt::QueuedConnection);
    }

private:
    // Declared first, destroyed last: no queued handler runs once the line is gone.
    QObject m_context;
    QSerialPort m_port;
    std::function<void()> m_received;
    std::function<void()> m_failedHandler;
    bool m_failed = false;
};

// Devices named prefix + number, in increasing number.
QStringList numberedDevices(const QDir &folder, const QString &prefix)
{
    QList<std::pair<int, QString>> found;
    for (const QString &name :
         folder.entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System)) {
        bool isNumber = false;
        const int number = name.mid(prefix.size()).toInt(&isNumber);
        if (isNumber)
            found.append({number, folder.filePath(name)});
    }
    std::sort(found.begin(), found.end());
    QStringList devices;
    for (const auto &device : std::as_const(found))
        devices.append(device.second);
    return devices;
}

} // namespace

QtSerialPorts::QtSerialPorts(const QString &deviceFolder) : m_folder(deviceFolder)
{}

QString QtSerialPorts::numberedPort(int number) const
{
    return QDir(m_folder).filePath(QStringLiteral("ttyS%1").arg(number - 1));
}

QStringList QtSerialPorts::otherModemPorts() const
{
    const QDir folder(m_folder);
    return numberedDevices(folder, QStringLiteral("ttyACM")) +
           numberedDevices(folder, QStringLiteral("ttyUSB"));
}

std::unique_ptr<SerialLine> QtSerialPorts::open(const QString &device)
{
    auto line = std::make_unique<QtSerialLine>(device);
    if (!line->open())
        return nullptr;
    return line;
}

} // namespace rovan
