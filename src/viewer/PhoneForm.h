#pragma once

#include "PhoneCall.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace rovan {

class AttentionSound;

// The small dialling window: "Dialing....." and the part being dialled, and
// "Continue Dialling" while parts are left. Esc closes it; Enter or Space
// continue like the button. It closes by itself 15 seconds after the last
// part went out, and at once when no modem answers. Closing it in any way
// hangs up.
class PhoneForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr auto kNoModem = " Can't find a modem! ";
    static constexpr int kCloseAfterMs = 15000;

    // modemPort: the Modem Port setting (0 Auto-Find, n "Com n").
    PhoneForm(SerialPorts &ports, AttentionSound &sound, int modemPort, QWidget *parent = nullptr);

    // Shows the window modally, centred on the screen, and dials the number
    // once it shows; returns when it has closed.
    void dial(const QString &number);
    // The same without waiting for it to close (for tests, and callers with
    // an event loop of their own).
    void openAndDial(const QString &number);

    PhoneCall &call() { return m_call; }

signals:
    // The status line shows a new text.
    void statusShown(const QString &status);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCall();
    void continueDialling();
    void tellNoModem();

    PhoneCall m_call;
    AttentionSound &m_sound;
    int m_modemPort;
    QString m_number;
    bool m_started = false;
    QLabel *m_status;
    QPushButton *m_continue;
    QWidget *m_focusHolder;
    QTimer *m_closeTimer; // CloseTimer
};

} // namespace rovan
