/*
 * Declares the QProcess-backed ProcessStarter. Its three overrides start a program detached in a
 * working folder, run a program and read its output within a time and size bound, and look up an
 * executable by name.
 */
#pragma once

#include "ProcessStarter.h"

namespace rovan {

// Programs started through QProcess, which executes them directly.
class QtProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingFolder) override;
    std::optional<QByteArray> runAndRead(const QString &program, const QStringList &arguments, int timeoutMs,
                                         qint64 maxOutput) override;
    QString findExecutable(const QString &name) override;
};

} // namespace rovan
