#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace rovan {

class ActivationController;
class CapturePoller;
class EditWindow;
struct Platform;

// The tray icon while "Minimize to the System Tray" is chosen: a left click
// brings the main window up (or minimizes it when it was in front), a right
// click offers "Close" and "Cancel". In tray mode a minimized window leaves
// the task bar, and the close box minimizes instead of ending the program.
// Chosen while no tray host runs (a panel that starts after the program, as
// at login), the option acts as the task bar until a host comes; then the
// icon appears.
class TrayController : public QObject
{
    Q_OBJECT
public:
    TrayController(EditWindow &edit, Platform &platform, CapturePoller &poller, ActivationController &activation);
    ~TrayController() override;

    // Adds the icon (true) or deletes it and forgets the tray-click window.
    void setTrayMode(bool on);
    bool iconShown() const;

    // Told once when no tray host runs: the option then acts as the task bar.
    std::function<void(const QString &)> notice;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(int reason);
    void showMenu();
    bool trayModeActive() const;
    void lookForTrayHost();

    EditWindow &m_edit;
    Platform &m_platform;
    CapturePoller &m_poller;
    ActivationController &m_activation;
    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    bool m_wanted = false;
    bool m_told = false;
    bool m_menuOnRelease = false;
    // Asks again, while the icon is wanted and no tray host runs, whether one does.
    QTimer m_hostWatch;
};

} // namespace rovan
