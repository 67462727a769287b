/*
 * Builds the dialling dialog and ties it to a PhoneCall. The call's changed() redraws the status
 * label and the Continue button, lastPartDialled starts the close timer, and noModem shows a
 * message and then closes the window. The call starts from the event loop after the first show.
 * Every close (Esc, the title-bar button, the timer or the message) ends in finished(), which
 * stops the timer and hangs up. Enter, Space and the button all reach continueDialling, which puts
 * the focus back on a one-pixel holder so keys keep reaching the window.
 */
#include "PhoneForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"
#include "platform/AttentionSound.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace rovan {

PhoneForm::PhoneForm(SerialPorts &ports, AttentionSound &sound, int modemPort, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_call(ports),
      m_sound(sound),
      m_modemPort(modemPort)
{
    setUpControl(this, {.objectName = "PhoneForm", .spoken = "Dialling"});
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(5820), px(828));

    // Takes the focus, so that Enter and Space reach the window.
    m_focusHolder =
        addControl(this, {.objectName = "holdfocus", .geometry = QRect(0, 0, 1, 1), .spoken = "Dialling"});
    m_focusHolder->setFocusPolicy(Qt::StrongFocus);

    m_status = addControl<QLabel>(
        this,
        {.objectName = "Label1", .geometry = twipsRect(60, 60, 5700, 300), .spoken = "Dialling status"});
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setAlignment(Qt::AlignCenter);

    m_continue = addControl<QPushButton>(this, {.objectName = "ContBtn",
                                                .geometry = twipsRect(1950, 420, 1920, 336),
                                                .caption = "Continue Dialling"});
    // The button neither takes the focus nor acts as default, so Enter and Space are handled only
    // by keyPressEvent, not by the button itself.
    m_continue->setAutoDefault(false);
    m_continue->setFocusPolicy(Qt::NoFocus);
    m_continue->hide();
    connect(m_continue, &QPushButton::clicked, this, &PhoneForm::continueDialling);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("CloseTimer"));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kCloseAfterMs);
    // The timeout calls reject rather than closing the widget directly, so it ends in finished and
    // hangs up like Esc does.
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::reject);

    connect(&m_call, &PhoneCall::changed, this, &PhoneForm::showCall);
    // The close timer runs from the moment the last part went out, not
    // while the modem is still being looked for.
    connect(&m_call, &PhoneCall::lastPartDialled, m_closeTimer, qOverload<>(&QTimer::start));
    connect(&m_call, &PhoneCall::noModem, this, &PhoneForm::tellNoModem);
    connect(this, &QDialog::finished, this, [this] {
        m_closeTimer->stop();
        m_call.hangUp();
    });
}

void PhoneForm::openAndDial(const QString &number)
{
    m_number = number;
    // With no primary screen the window keeps the position Qt gives it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    setModal(true);
    show();
}

void PhoneForm::dial(const QString &number)
{
    openAndDial(number);
    // exec runs its own event loop until the dialog finishes; the call starts from that loop once
    // showEvent's zero-delay timer fires.
    exec();
}

void PhoneForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_focusHolder->setFocus();
    // The dialling starts once, the first time the window shows.
    if (std::exchange(m_started, true))
        return;
    // The stored number is cleared as it is handed over. The zero delay lets show() return before
    // the modem search begins.
    QTimer::singleShot(0, this, [this] { m_call.start(std::exchange(m_number, QString()), m_modemPort); });
}

void PhoneForm::showCall()
{
    // The label and statusShown are updated only when the text differs, so a changed() that only
    // affects the button does not announce the status again.
    if (m_status->text() != m_call.status()) {
        showDescribedText(m_status, m_call.status());
        emit statusShown(m_call.status());
    }
    m_continue->setVisible(m_call.moreParts());
    // Usable once the modem has dialled the first part: a part sent while
    // the modem is still being looked for would be lost.
    m_continue->setEnabled(m_call.canContinue());
}

void PhoneForm::continueDialling()
{
    m_focusHolder->setFocus();
    m_call.continueDialling();
}

void PhoneForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter or Space with no part left is still accepted and does nothing; before the modem
        // has dialled, continueDialling itself ignores it.
        if (m_continue->isVisible())
            continueDialling();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event); // Esc closes
    }
}

void PhoneForm::tellNoModem()
{
    m_sound.play();
    QMessageBox box(QMessageBox::NoIcon, QLatin1String(kProgramTitle), QLatin1String(kNoModem),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("NoModemBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The box is modal within this dialog; once it is dismissed, reject closes the window, and the
    // finished handler hangs up.
    reject();
}

} // namespace rovan
