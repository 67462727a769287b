#pragma once

#include "platform/ProcessStarter.h"

#include <QList>
#include <QMap>

namespace rovan {

// Records every program the code starts or runs, and answers runs and
// program searches as a test sets them.
class FakeProcessStarter : public ProcessStarter
{
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    struct Run {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
    };

    QList<Start> started;
    bool starts = true; // whether a start succeeds
    QList<Run> runs;
    // Output of a run by its program and arguments; a run not listed fails.
    QMap<QStringList, QByteArray> outputs;
    // Programs on the search path: name -> full path.
    QMap<QString, QString> executables;

    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingFolder) override
    {
        if (starts)
            started.append({program, arguments, workingFolder});
        return starts;
    }

    std::optional<QByteArray> runAndRead(const QString &program, const QStringList &arguments, int timeoutMs,
                                         qint64 maxOutput) override
    {
        runs.append({program, arguments, timeoutMs});
        const auto found = outputs.constFind(QStringList{program} + arguments);
        if (found == outputs.constEnd() || found->size() > maxOutput)
            return std::nullopt;
        return *found;
    }

    QString findExecutable(const QString &name) override { return executables.value(name); }
};

} // namespace rovan
