#include "BulkForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/Twips.h"
#include "paste/KeyCaptureBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace rovan {

namespace {

// The window's inside: 5400 x 4500 twips less its border and caption.
constexpr int kWidthTwips = 5310;
constexpr int kHeightTwips = 4080;
// Out of sight below the window: the recording box and the focus holder.
constexpr int kHiddenTopTwips = 6000;
constexpr QRgb kHelpBackground = 0xFFFFFFC0; // &H00C0FFFF

std::function<void(BulkForm &)> s_nextDriver;

void name(QWidget *widget, const QString &controlName)
{
    widget->setObjectName(controlName);
    widget->setAccessibleName(controlName);
}

} // namespace

BulkForm::BulkForm(BulkSettings &settings, bool onTop, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    name(this, QStringLiteral("BulkForm"));
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    if (onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint); // before the first show: nothing to recreate

    auto *label1 = new QLabel(QStringLiteral("The current clip spacing keystrokes are:-"), this);
    label1->setGeometry(twipsRect(120, 120, 5040, 255));
    name(label1, QStringLiteral("Label1"));
    watchForHelp(label1, QStringLiteral("label1"));

    m_display = new QLabel(settings.display, this);
    m_display->setGeometry(twipsRect(120, 420, 5040, 600));
    m_display->setWordWrap(true);
    m_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_display->setAutoFillBackground(true);
    QPalette white = m_display->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_display->setPalette(white);
    name(m_display, QStringLiteral("Display"));
    watchForHelp(m_display, QStringLiteral("display"));

    m_record = new QPushButton(QStringLiteral("Record New Keystrokes"), this);
    m_record->setGeometry(twipsRect(120, 1140, 2520, 375));
    m_record->setAutoDefault(false);
    name(m_record, QStringLiteral("RecordBtn"));
    connect(m_record, &QPushButton::clicked, this, &BulkForm::startRecording);
    watchForHelp(m_record, QStringLiteral("recordbtn"));

    m_strip = new QCheckBox(QStringLiteral("Paste with Text Stripping"), this);
    m_strip->setGeometry(twipsRect(2760, 1140, 2400, 375));
    m_strip->setChecked(settings.strip == 1);
    name(m_strip, QStringLiteral("StripOption"));
    watchForHelp(m_strip, QStringLiteral("strip"));

    auto *paste = new QPushButton(QStringLiteral("Paste"), this);
    paste->setGeometry(twipsRect(120, 1620, 2520, 375));
    paste->setAutoDefault(false);
    name(paste, QStringLiteral("PasteBtn"));
    connect(paste, &QPushButton::clicked, this, &QDialog::accept);
    watchForHelp(paste, QStringLiteral("pastebtn"));

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(twipsRect(2760, 1620, 2400, 375));
    cancel->setAutoDefault(false);
    name(cancel, QStringLiteral("CancelBtn"));
    connect(cancel, &QPushButton::clicked, this, &BulkForm::reject);
    watchForHelp(cancel, QStringLiteral("cancelbtn"));

    auto *picture1 = new QWidget(this);
    picture1->setGeometry(twipsRect(60, 2160, 5172, 1632));
    picture1->setAutoFillBackground(true);
    QPalette yellow = picture1->palette();
    yellow.setColor(QPalette::Window, QColor(kHelpBackground));
    picture1->setPalette(yellow);
    name(picture1, QStringLiteral("Picture1"));
    watchForHelp(picture1, QStringLiteral("picture1"));
    m_helpTitle = new QLabel(picture1);
    m_helpTitle->setGeometry(twipsRect(60, 60, 5052, 255));
    QFont bold = m_helpTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(7.8);
    m_helpTitle->setFont(bold);
    name(m_helpTitle, QStringLiteral("HelpLabel(0)"));
    m_helpText = new QLabel(picture1);
    m_helpText->setGeometry(twipsRect(60, 330, 5052, 1260));
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name(m_helpText, QStringLiteral("HelpLabel(1)"));
    for (QLabel *label : {m_helpTitle, m_helpText})
        watchForHelp(label, QStringLiteral("helplabel"));

    m_keyBox = new KeyCaptureBox(this);
    m_keyBox->setGeometry(twipsRect(120, kHiddenTopTwips, 1200, 300));
    name(m_keyBox, QStringLiteral("Text1"));
    connect(m_keyBox, &KeyCaptureBox::keyDown, this,
            [this](int key, const QString &text, Qt::KeyboardModifiers modifiers) {
                if (m_recording)
                    m_recorder.keyPressed(key, text, modifiers);
            });
    connect(m_keyBox, &KeyCaptureBox::keyUp, this, &BulkForm::keyUp);

    m_holdFocus = new QWidget(this);
    m_holdFocus->setGeometry(twipsRect(1440, kHiddenTopTwips, 300, 300));
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    name(m_holdFocus, QStringLiteral("Holdfocus"));
    connect(m_strip, &QCheckBox::clicked, this, [this](bool checked) {
        m_holdFocus->setFocus();
        m_settings.strip = checked ? 1 : 0;
    });
    m_holdFocus->setFocus();
}

void BulkForm::watchForHelp(QWidget *control, const QString &key)
{
    control->setProperty("helpKey", key);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void BulkForm::showHelp(const QString &key)
{
    if (!m_help.show(key))
        return;
    m_helpTitle->setText(m_help.title());
    m_helpText->setText(m_help.text());
}

bool BulkForm::eventFilter(QObject *watched, QEvent *event)
{
    // Holding Shift, Ctrl or Alt lets the mouse reach the help area without
    // changing it.
    if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!(move->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            QString key = watched->property("helpKey").toString();
            if (watched == m_record && m_recording)
                key = QStringLiteral("display");
            showHelp(key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BulkForm::startRecording()
{
    showHelp(QStringLiteral("recordbtn"));
    m_recorder.clear();
    m_settings.keys.clear();
    m_settings.display.clear();
    m_display->clear();
    m_recording = true;
    m_keyBox->setFocus();
}

void BulkForm::keyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_recording || !m_recorder.keyReleased(key, modifiers))
        return;
    m_settings.keys = m_recorder.keys();
    m_settings.display = m_recorder.display();
    m_display->setText(m_settings.display);
}

void BulkForm::reject()
{
    // Cancel, Escape and the close box: no paste. Paste closes with accept().
    m_cancelled = true;
    QDialog::reject();
}

bool BulkForm::choose(QWidget *parent, BulkSettings &settings, bool onTop)
{
    BulkForm form(settings, onTop, parent);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->geometry().center());
        form.move(frame.topLeft());
    }
    if (s_nextDriver) {
        const auto driver = std::exchange(s_nextDriver, nullptr);
        form.show();
        driver(form);
        if (form.isVisible())
            form.reject();
    } else {
        form.exec();
    }
    return !form.isCancelled();
}

void BulkForm::driveNextShow(std::function<void(BulkForm &)> driver)
{
    s_nextDriver = std::move(driver);
}

} // namespace rovan
