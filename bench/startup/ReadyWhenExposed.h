#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// Waits (bounded) until the window is on screen, prints "ready" for the
// benchmark driver and ends the program.
inline void reportReadyWhenExposed(QWidget &window)
{
    const QDeadlineTimer deadline(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::puts(deadline.hasExpired() ? "timeout" : "ready");
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
