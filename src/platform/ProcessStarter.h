#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace rovan {

// Starting other programs. Never through a shell: every argument reaches the
// program as it is given, whatever characters it holds.
class ProcessStarter
{
public:
    ProcessStarter() = default;
    virtual ~ProcessStarter() = default;
    ProcessStarter(const ProcessStarter &) = delete;
    ProcessStarter &operator=(const ProcessStarter &) = delete;

    // Starts a program with an argument vector in a working folder (empty:
    // this program's own) and returns at once, without waiting for it. True
    // when the program started; false when it could not be found or run, or
    // the working folder could not be entered.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingFolder) = 0;

    // Runs a program and returns its standard output when it ends with exit
    // code 0 within the timeout and writes no more than maxOutput bytes;
    // nothing otherwise (a program still running at the bound is killed).
    // Events other than user input are processed while it runs.
    virtual std::optional<QByteArray> runAndRead(const QString &program, const QStringList &arguments,
                                                 int timeoutMs, qint64 maxOutput) = 0;

    // The full path of a program found on the search path; empty when none.
    virtual QString findExecutable(const QString &name) = 0;
};

} // namespace rovan
