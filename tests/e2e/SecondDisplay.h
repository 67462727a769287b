#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A second private X server (Xvfb with openbox) for a second copy of the
// program, as a second machine has its own screen and clipboard.
namespace e2e {

class SecondDisplay
{
public:
    // Starts the server on a free display number and the window manager;
    // name() is empty and error() says why when either did not come up.
    SecondDisplay();
    ~SecondDisplay();
    SecondDisplay(const SecondDisplay &) = delete;
    SecondDisplay &operator=(const SecondDisplay &) = delete;

    QString name() const { return m_name; }
    // A runtime folder of its own: the program's instance socket lives there.
    QString runtimeDir() const { return m_runtime.path(); }
    QString error() const { return m_error; }

private:
    bool startServer();
    bool startWindowManager();
    QString m_name;
    QString m_error;
    QTemporaryDir m_runtime;
    QProcess m_server;
    QProcess m_windowManager;
};

// While it lives, the programs and tools this process starts use the given
// display and runtime folder (an empty display changes nothing).
class OnDisplay
{
public:
    OnDisplay(const QString &display, const QString &runtimeDir);
    ~OnDisplay();
    OnDisplay(const OnDisplay &) = delete;
    OnDisplay &operator=(const OnDisplay &) = delete;

private:
    bool m_changed = false;
    QByteArray m_display;
    QByteArray m_runtimeDir;
};

} // namespace e2e
