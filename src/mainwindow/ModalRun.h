#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <functional>
#include <utility>

namespace rovan {

// Shows a dialog modally, centred on the screen. When a test has set a
// driver, the dialog is shown without blocking and handed to it instead (the
// driver is used once); a dialog the driver leaves open is rejected.
template <typename Dialog>
void runCentred(Dialog &dialog, std::function<void(Dialog &)> &nextDriver)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->geometry().center());
        dialog.move(frame.topLeft());
    }
    if (nextDriver) {
        const auto driver = std::exchange(nextDriver, nullptr);
        dialog.show();
        driver(dialog);
        if (dialog.isVisible())
            dialog.reject();
    } else {
        dialog.exec();
    }
}

} // namespace rovan
