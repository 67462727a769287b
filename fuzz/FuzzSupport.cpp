#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace rovan::fuzz {

// libFuzzer ends without running exit handlers, so each process's folder is
// named after it and removed by a later run once that process is gone.
static void removeFoldersOfEndedRuns(const QDir &base)
{
    const QStringList names = base.entryList({QStringLiteral("rovan-fuzz-*")}, QDir::Dirs);
    for (const QString &name : names) {
        bool ok = false;
        const pid_t pid = pid_t(name.mid(11).toLong(&ok));
        if (ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(base.filePath(name)).removeRecursively();
    }
}

QString sandbox()
{
    static const QString folder = [] {
        // In memory where possible: the store syncs every write, which on a
        // disk would make the fuzzing slow.
        const QDir base(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                           : QDir::tempPath());
        removeFoldersOfEndedRuns(base);
        const QString path = base.filePath(QStringLiteral("rovan-fuzz-%1").arg(::getpid()));
        if (!QDir().mkpath(path)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
            std::abort();
        }
        return path + QLatin1Char('/');
    }();
    return folder;
}

QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = sandbox() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace rovan::fuzz
