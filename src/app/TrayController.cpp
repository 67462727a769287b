#include "TrayController.h"

#include "ActivationController.h"
#include "ProgramIcon.h"
#include "StateReport.h"
#include "capture/CapturePoller.h"
#include "mainwindow/EditWindow.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>

namespace rovan {

namespace {

constexpr auto kTrayTip = "Clipboard";
constexpr auto kNoTrayMessage =
    "No system tray is running on this desktop, so the window is minimized to the task bar instead.";
// How often a tray host is looked for while none runs: one round trip to the
// display (who owns the tray's manager selection) a second.
constexpr int kTrayHostPollMs = 1000;

} // namespace

TrayController::TrayController(EditWindow &edit, Platform &platform, CapturePoller &poller,
                               ActivationController &activation)
    : m_edit(edit), m_platform(platform), m_poller(poller), m_activation(activation)
{
    m_edit.installEventFilter(this);
    m_hostWatch.setInterval(kTrayHostPollMs);
    connect(&m_hostWatch, &QTimer::timeout, this, &TrayController::lookForTrayHost);
}

TrayController::~TrayController()
{
    delete m_menu;
}

bool TrayController::trayModeActive() const
{
    return m_icon && m_icon->isVisible();
}

bool TrayController::iconShown() const
{
    return trayModeActive();
}

void TrayController::setTrayMode(bool on)
{
    m_wanted = on;
    if (!on) {
        m_hostWatch.stop();
        if (m_icon)
            m_icon->hide();
        m_platform.windows->setSkipTaskbar(m_edit.winId(), false);
        m_poller.setTrayClickWindow(0);
        if (StateReport::enabled())
            StateReport::line("tray off");
        return;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray host an icon would never show and a hidden window
        // could not be found again: the task bar stays in use.
        if (!m_told && notice) {
            m_told = true;
            notice(QLatin1String(kNoTrayMessage));
        }
        if (StateReport::enabled())
            StateReport::line("tray unavailable");
        m_hostWatch.start();
        return;
    }
    m_hostWatch.stop();
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(programIcon(), this);
        m_icon->setToolTip(QLatin1String(kTrayTip));
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { clicked(int(reason)); });
        m_menu = new QMenu;
        m_menu->setObjectName(QStringLiteral("mnuPopup"));
        QAction *close = m_menu->addAction(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("mnuClose"));
        connect(close, &QAction::triggered, this, [this] {
            m_icon->hide();
            m_poller.requestEnd();
        });
        m_menu->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuCloseMenu"));
        connect(m_menu, &QMenu::aboutToHide, this, [] {
            if (StateReport::enabled())
                StateReport::line("tray menu closed");
        });
    }
    m_icon->show();
    m_platform.windows->setSkipTaskbar(m_edit.winId(), m_edit.isMinimized());
    if (StateReport::enabled())
        StateReport::line("tray on");
}

void TrayController::lookForTrayHost()
{
    if (!m_wanted) {
        m_hostWatch.stop();
        return;
    }
    // A tray host has come: the icon goes into it and tray mode starts.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        setTrayMode(true);
}

void TrayController::clicked(int reason)
{
    if (m_menu->isVisible())
        return;
    // The second click of a quick pair counts as a click of its own.
    auto why = QSystemTrayIcon::ActivationReason(reason);
    if (why == QSystemTrayIcon::DoubleClick)
        why = QSystemTrayIcon::Trigger;
    if (why != QSystemTrayIcon::Trigger && why != QSystemTrayIcon::Context)
        return;
    // The window in front when the icon was clicked is never the target.
    m_poller.setTrayClickWindow(m_platform.windows->foregroundWindow());
    if (why == QSystemTrayIcon::Trigger) {
        if (StateReport::enabled())
            StateReport::line("tray clicked");
        m_activation.startAttempt();
    } else if (QGuiApplication::mouseButtons() & Qt::RightButton) {
        // The menu comes when the button is let go: shown at the press, the
        // release would choose the item under the pointer ("Close").
        m_menuOnRelease = true;
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        showMenu();
    }
}

void TrayController::showMenu()
{
    if (StateReport::enabled())
        StateReport::line("tray menu");
    m_menu->popup(QCursor::pos());
}

bool TrayController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_menuOnRelease && event->type() == QEvent::MouseButtonRelease) {
        m_menuOnRelease = false;
        QCoreApplication::instance()->removeEventFilter(this);
        // Shown once this release is delivered: a popup open while it still
        // travels gets it and closes at once.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            QMetaObject::invokeMethod(this, &TrayController::showMenu, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
    if (watched != &m_edit || !trayModeActive())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close && event->spontaneous()) {
        // The close box minimizes into the tray; the tray menu's Close ends.
        event->ignore();
        m_edit.showMinimized();
        return true;
    }
    if (event->type() == QEvent::WindowStateChange) {
        // Minimized, the window leaves the task bar: the icon brings it back.
        // It stays minimized rather than hidden, so every way of restoring
        // it (the icon, the activation key, the edge button) still works.
        m_platform.windows->setSkipTaskbar(m_edit.winId(), m_edit.isMinimized());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rovan
