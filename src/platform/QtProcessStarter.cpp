/*
 * Starts other programs through QProcess without a shell. startDetached checks the program and
 * working folder, silences the child's channels and hands it off. runAndRead runs a child inside a
 * local event loop that excludes user input. The loop ends when the child finishes, fails to
 * start, writes more than maxOutput bytes, or the timer fires. Any child still running at that
 * point is killed and reaped, and output is returned only for a normal exit with code 0.
 */
#include "QtProcessStarter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace rovan {

namespace {

// A program started on the user's behalf reads nothing from this program and
// writes nothing into its output (which carries the state report).
void detachChannels(QProcess &process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

// Time given to a killed process to be reaped.
constexpr int kReapMs = 1000;

} // namespace

bool QtProcessStarter::startDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingFolder)
{
    // An empty program, or a working folder that is given but is not a folder, fails before any
    // start is tried.
    if (program.isEmpty() || (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir()))
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    detachChannels(process);
    // The child runs on its own, so the local QProcess can be destroyed on return without
    // affecting it.
    return process.startDetached();
}

std::optional<QByteArray> QtProcessStarter::runAndRead(const QString &program, const QStringList &arguments,
                                                       int timeoutMs, qint64 maxOutput)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Only stdout is kept: the child gets no input, and its error output is discarded.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    QByteArray output;
    bool ended = false;
    bool tooLong = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(&process, &QProcess::finished, &loop, end);
    // Only a start failure ends the wait here; for other errors the wait ends through finished or
    // the timer.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output.append(process.readAllStandardOutput());
        // Once the output passes maxOutput the wait stops, and the still-running child is killed
        // below.
        if (output.size() > maxOutput) {
            tooLong = true;
            end();
        }
    });
    QTimer bound;
    bound.setSingleShot(true);
    // The timer only quits the loop without setting ended; the state check below decides the
    // outcome.
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.start();
    bound.start(timeoutMs);
    // Clicks and keys wait until the answer is in: no other action starts
    // inside this one.
    if (!ended && process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // A child still running here means the timer fired or the output ran over the bound.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kReapMs);
        return std::nullopt;
    }
    // Collects output that arrived after the last readyRead signal, before the size check.
    output.append(process.readAllStandardOutput());
    if (tooLong || output.size() > maxOutput || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || process.error() == QProcess::FailedToStart)
        return std::nullopt;
    return output;
}

QString QtProcessStarter::findExecutable(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace rovan
