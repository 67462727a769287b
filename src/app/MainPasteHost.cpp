/*
 * Carries out the paste engine's requests on the capture poller and the main window: pausing and
 * resuming capture, naming the target window, and minimizing. It also reports whether Alt is held.
 */
#include "MainPasteHost.h"

#include "capture/CapturePoller.h"
#include "mainwindow/EditWindow.h"

#include <QGuiApplication>

namespace rovan {

void MainPasteHost::pauseCapture()
{
    m_poller.pause();
}

void MainPasteHost::resumeCapture()
{
    m_poller.resume();
}

WindowId MainPasteHost::targetWindow() const
{
    return m_poller.targetWindow();
}

void MainPasteHost::minimizeMainWindow()
{
    m_edit.showMinimized();
}

bool MainPasteHost::isAltHeld() const
{
    // Asks for the keyboard state at this moment rather than from the last event, so the answer
    // holds even when the window receives no input.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

} // namespace rovan
