/*
 * Answers the capture poller's questions about the main edit window and carries out what it asks
 * of that window: the caption, the minimized state, the position in twips, the reminder dialog,
 * notices that do not block, and quitting. Most calls pass straight to the EditWindow. The edge
 * watch goes through the edgeWatch callback instead, and the call does nothing while that callback
 * is empty.
 */
#include "MainCaptureHost.h"

#include "OwnWindows.h"

#include "capture/RemindForm.h"
#include "mainwindow/EditWindow.h"
#include "platform/ScreenInfo.h"

#include "capture/DateStamp.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace rovan {

MainCaptureHost::MainCaptureHost(EditWindow &edit) : m_edit(edit) {}

bool MainCaptureHost::isMinimized() const
{
    return m_edit.isMinimized();
}

QPoint MainCaptureHost::windowPositionTwips() const
{
    // Frame geometry includes the window frame, so this is the outer top-left corner, with each
    // coordinate multiplied by kTwipsPerPixel.
    return m_edit.frameGeometry().topLeft() * kTwipsPerPixel;
}

void MainCaptureHost::setCaption(const QString &caption)
{
    m_edit.setWindowTitle(caption);
}

WindowId MainCaptureHost::mainWindowId() const
{
    return m_edit.winId();
}

bool MainCaptureHost::isOwnWindow(WindowId window) const
{
    // The call is qualified so that it reaches the free function from OwnWindows. Unqualified,
    // name lookup inside this member would find the member itself, and the call would recurse.
    return rovan::isOwnWindow(window);
}

void MainCaptureHost::setEdgeTimerEnabled(bool enabled)
{
    if (edgeWatch)
        edgeWatch(enabled);
}

ReminderChoice MainCaptureHost::showReminder()
{
    RemindForm reminder(&m_edit);
    // The dialog is centred on the primary screen, not on the main window. With no primary screen
    // it stays wherever Qt places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        reminder.move(screen->geometry().center() - reminder.rect().center());
    reminder.exec();
    // Only the go-to-main-window choice brings the window back. showNormal undoes a minimize, then
    // raise and activateWindow bring the window forward.
    if (reminder.choice() == ReminderChoice::GoToMainWindow) {
        m_edit.showNormal();
        m_edit.raise();
        m_edit.activateWindow();
    }
    return reminder.choice();
}

void MainCaptureHost::showCaptureOff(bool off)
{
    m_edit.showCaptureOff(off);
}

void MainCaptureHost::showNotice(const QString &message)
{
    // Shown without waiting and without taking the keyboard: the user may be
    // typing in another application when a copy fails.
    auto *box = new QMessageBox(QMessageBox::Warning, QLatin1String(kProgramTitle), message, QMessageBox::Ok,
                                &m_edit);
    // Plain text, so that a message containing angle brackets is not read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("StoreFailure"));
    // Nothing keeps the pointer, so the box deletes itself when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainCaptureHost::endProgram()
{
    QCoreApplication::quit();
}

} // namespace rovan
