#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace rovan {

// Waits ms while the program's events go on being handled (typed keys may
// bring a target asking this very program for the clipboard).
inline void waitProcessing(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, deadline.remainingTime())));
}

// Waits, running a local event loop, until the count of data requests the
// content put on the clipboard has had stops growing, at most boundMs. An
// application often asks twice for one paste (whether text is there, then
// the text): it has taken the content once it asked and then stayed quiet
// for a moment. loopSlot lets the request handler end the wait early; a
// wait already running is not nested. True when any request came.
inline bool waitForQuietRequests(const int &requests, QEventLoop *&loopSlot, int boundMs)
{
    constexpr int kQuietMs = 250;
    QDeadlineTimer deadline(boundMs);
    int seen = -1;
    while (!loopSlot && !deadline.hasExpired() && seen != requests) {
        seen = requests;
        QEventLoop loop;
        loopSlot = &loop;
        const int wait = seen == 0 ? int(deadline.remainingTime()) : qMin(kQuietMs, int(deadline.remainingTime()));
        QTimer::singleShot(wait, &loop, &QEventLoop::quit);
        loop.exec();
        loopSlot = nullptr;
    }
    return requests > 0;
}

} // namespace rovan
