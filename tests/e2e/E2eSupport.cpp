#include "E2eSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace e2e {

ProgramFolder::ProgramFolder()
{
    QFile::copy(QStringLiteral(ROVAN_EXECUTABLE), executable());
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> findWindows(const QString &titlePattern, qint64 pid)
{
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all")};
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << titlePattern;
    QList<quint64> windows;
    const QStringList lines = run(QStringLiteral("xdotool"), arguments).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        windows.append(line.trimmed().toULongLong());
    return windows;
}

QString windowTitle(quint64 window)
{
    QString title = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    if (title.endsWith('\n'))
        title.chop(1);
    return title;
}

quint64 activeWindow()
{
    const QString line = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const int hash = line.indexOf(QStringLiteral("# "));
    return hash < 0 ? 0 : line.mid(hash + 2).trimmed().toULongLong(nullptr, 16);
}

bool isMinimized(quint64 window)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           QProcess::execute(QStringLiteral("xdpyinfo"), {}) == 0;
}

} // namespace e2e
