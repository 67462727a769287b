/*
 * Supplies the Linux system facts and the primary screen's size in twips behind the platform
 * interfaces.
 */
#include "DesktopInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <time.h>

namespace rovan {

QString LinuxSystemInfo::executableFolder() const
{
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

quint32 LinuxSystemInfo::tickCount() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds counted from a fixed monotonic start, cut to 32 bits, so the value wraps about
    // every 49.7 days.
    return quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
}

QSize QtScreenInfo::screenSizeTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 1024×768 when no screen is known.
    const QSize pixels = screen ? screen->size() : QSize(1024, 768);
    return pixels * kTwipsPerPixel;
}

} // namespace rovan
