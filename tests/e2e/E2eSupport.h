#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Helpers for end-to-end tests: a temporary program folder holding a copy of
// the real executable, and the X tools that look at the desktop.
namespace e2e {

// A fresh program folder with the executable copied in.
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    QString executable() const { return file(QStringLiteral("rovan-clipboard")); }

private:
    QTemporaryDir m_dir;
};

// Runs a command to its end (bounded) and returns what it printed.
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 5000);

// Windows whose title matches the pattern (xdotool regex), optionally of one process.
QList<quint64> findWindows(const QString &titlePattern, qint64 pid = 0);
QString windowTitle(quint64 window);
quint64 activeWindow();
bool isMinimized(quint64 window);

// Waits until the condition holds, processing events; false after the bound.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// True when the tests run with an X display.
bool haveDisplay();

} // namespace e2e
