#include "BulkForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/Twips.h"
#include "paste/KeyCaptureBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace rovan {

namespace {

// The window's inside: 5400 x 4500 twips less its border and caption.
constexpr int kWidthTwips = 5310;
constexpr int kHeightTwips = 4080;
// Out of sight below the window: the recording box and the focus holder.
constexpr int kHiddenTopTwips = 6000;
constexpr QRgb kHelpBackground = 0xFFFFFFC0; // &H00C0FFFF

std::function<void(BulkForm &)> s_nextDriver;

void fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

BulkForm::BulkForm(BulkSettings &settings, bool onTop, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("BulkForm"));
    setAccessibleName(QStringLiteral("BulkForm"));
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    if (onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint); // before the first show: nothing to recreate

    auto *label1 = new QLabel(QStringLiteral("The current clip spacing keystrokes are:-"), this);
    place(label1, twipsRect(120, 120, 5040, 255), QStringLiteral("Label1"), QStringLiteral("label1"));

    m_display = new QLabel(settings.display, this);
    m_display->setWordWrap(true);
    m_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fill(m_display, Qt::white);
    place(m_display, twipsRect(120, 420, 5040, 600), QStringLiteral("Display"), QStringLiteral("display"));

    m_record = addButton(QStringLiteral("Record New Keystrokes"));
    place(m_record, twipsRect(120, 1140, 2520, 375), QStringLiteral("RecordBtn"),
          QStringLiteral("recordbtn"));
    connect(m_record, &QPushButton::clicked, this, &BulkForm::startRecording);

    m_strip = new QCheckBox(QStringLiteral("Paste with Text Stripping"), this);
    m_strip->setChecked(settings.strip == 1);
    place(m_strip, twipsRect(2760, 1140, 2400, 375), QStringLiteral("StripOption"), QStringLiteral("strip"));

    QPushButton *paste = addButton(QStringLiteral("Paste"));
    place(paste, twipsRect(120, 1620, 2520, 375), QStringLiteral("PasteBtn"), QStringLiteral("pastebtn"));
    connect(paste, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton *cancel = addButton(QStringLiteral("Cancel"));
    place(cancel, twipsRect(2760, 1620, 2400, 375), QStringLiteral("CancelBtn"), QStringLiteral("cancelbtn"));
    connect(cancel, &QPushButton::clicked, this, &BulkForm::reject);

    auto *picture1 = new QWidget(this);
    fill(picture1, QColor(kHelpBackground));
    place(picture1, twipsRect(60, 2160, 5172, 1632), QStringLiteral("Picture1"), QStringLiteral("picture1"));
    m_helpTitle = new QLabel(picture1);
    QFont bold = m_helpTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(7.8);
    m_helpTitle->setFont(bold);
    place(m_helpTitle, twipsRect(60, 60, 5052, 255), QStringLiteral("HelpLabel(0)"),
          QStringLiteral("helplabel"));
    m_helpText = new QLabel(picture1);
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_helpText, twipsRect(60, 330, 5052, 1260), QStringLiteral("HelpLabel(1)"),
          QStringLiteral("helplabel"));

    m_keyBox = new KeyCaptureBox(this);
    place(m_keyBox, twipsRect(120, kHiddenTopTwips, 1200, 300), QStringLiteral("Text1"));
    connect(m_keyBox, &KeyCaptureBox::keyDown, this,
            [this](int key, const QString &text, Qt::KeyboardModifiers modifiers) {
                if (m_recording)
                    m_recorder.keyPressed(key, text, modifiers);
            });
    connect(m_keyBox, &KeyCaptureBox::keyUp, this, &BulkForm::keyUp);

    m_holdFocus = new QWidget(this);
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    place(m_holdFocus, twipsRect(1440, kHiddenTopTwips, 300, 300), QStringLiteral("Holdfocus"));
    connect(m_strip, &QCheckBox::clicked, this, [this](bool checked) {
        m_holdFocus->setFocus();
        m_settings.strip = checked ? 1 : 0;
    });
    m_holdFocus->setFocus();
}

void BulkForm::place(QWidget *control, const QRect &geometry, const QString &controlName,
                     const QString &helpKey)
{
    control->setGeometry(geometry);
    control->setObjectName(controlName);
    control->setAccessibleName(controlName);
    if (helpKey.isEmpty())
        return;
    // The quick help follows the mouse over the control.
    control->setProperty("helpKey", helpKey);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

QPushButton *BulkForm::addButton(const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setAutoDefault(false); // Enter is a key to record, never a button press
    return button;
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
    runCentred(form, s_nextDriver);
    return !form.isCancelled();
}

void BulkForm::driveNextShow(std::function<void(BulkForm &)> driver)
{
    s_nextDriver = std::move(driver);
}

} // namespace rovan
