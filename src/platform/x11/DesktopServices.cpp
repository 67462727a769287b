/*
 * Starts canberra-gtk-play detached so nothing waits on it; when it is absent or fails to start,
 * rings the X bell on the given display.
 */
#include "DesktopServices.h"

#include <QProcess>
#include <QStandardPaths>

#include <X11/Xlib.h>

namespace rovan {

void X11AttentionSound::play()
{
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    if (!player.isEmpty() &&
        QProcess::startDetached(player, {QStringLiteral("-i"), QStringLiteral("dialog-information")}))
        return;
    if (m_display) {
        XBell(m_display, 0);
        XFlush(m_display);
    }
}

} // namespace rovan
