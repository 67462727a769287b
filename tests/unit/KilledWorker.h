#pragma once

// Runs a worker process of the crash tests to its end (bounded): whether it
// was killed, its exit code and the number of file-name changes it printed.

#include <QProcess>
#include <QStringList>

namespace crashtest {

struct WorkerRun {
    bool killed = false;
    int exitCode = -1;
    long changes = 0;
};

inline WorkerRun runWorker(const QString &executable, const QStringList &arguments)
{
    QProcess worker;
    worker.start(executable, arguments);
    if (!worker.waitForFinished(30000))
        worker.kill();
    worker.waitForFinished(5000);
    return {worker.exitStatus() == QProcess::CrashExit, worker.exitCode(),
            worker.readAllStandardOutput().trimmed().toLong()};
}

} // namespace crashtest
