#pragma once

// What the capture-latency benchmarks share: copies timed until a watcher
// shows them, and the program's clip files read as the sign of a stored copy.
#include "Median.h"

#include "store/DescriptionFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace latency {

inline constexpr int kCopies = 50;
inline constexpr int kLimitMs = 5000;

using Copy = std::function<void(const QByteArray &text)>;
using Seen = std::function<bool(const QByteArray &text)>;

// Makes each copy and times from its return until seen() holds; copies never
// seen within the limit are left out.
inline QList<double> measure(const Copy &copy, const Seen &seen)
{
    QList<double> times;
    for (int i = 0; i < kCopies; ++i) {
        const QByteArray text = "latency copy " + QByteArray::number(i);
        copy(text);
        QElapsedTimer timer;
        timer.start();
        while (!seen(text) && timer.elapsed() < kLimitMs)
            QTest::qWait(1);
        if (timer.elapsed() < kLimitMs)
            times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// Seen once the program stored the text as a clip: both files are complete
// once the description names it, as it is renamed into place after the data
// file. Looks where the next clip goes, and at the column's end once full.
inline Seen clipStored(const QString &clipsFolder)
{
    auto slot = std::make_shared<int>(0);
    return [clipsFolder, slot](const QByteArray &text) {
        for (int s : {*slot, qMin(*slot + 1, 29), 29}) {
            const QString base = clipsFolder + QStringLiteral("Clip%1").arg(s);
            const auto tail = rovan::readDescriptionTail(base + QStringLiteral(".tmb"));
            if (tail && tail->name == QString::fromLatin1(text)) {
                *slot = qMin(s + 1, 29);
                return QFile::exists(base + QStringLiteral(".img"));
            }
        }
        return false;
    };
}

inline void report(const char *label, const QList<double> &times)
{
    std::printf("  %-22s median %7.1f ms  (%lld of %d copies seen)\n", label, median(times), qint64(times.size()),
                kCopies);
}

} // namespace latency
