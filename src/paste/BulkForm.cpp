/*
 * A dialog that records the keystrokes pasted between clips in a bulk paste, and the
 * text-stripping choice, writing both straight into the BulkSettings it was given. Record New
 * Keystrokes empties the settings and gives the focus to a KeyCaptureBox out of sight. While
 * recording, key downs feed m_recorder, and each key up for which m_recorder.keyReleased returns
 * true copies the recorder's keys and display into the settings. Every control carries a help key,
 * and moving the mouse over it shows that help in the lower area. choose runs the form centred and
 * returns false when the form reports it was cancelled.
 */
#include "BulkForm.h"

#include "capture/DateStamp.h"
#include "help/HelpArea.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/NamedControl.h"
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
// In pixels the inside is 354 x 272.
constexpr int kHeightTwips = 4080;
// Out of sight below the window: the recording box and the focus holder.
constexpr int kHiddenTopTwips = 6000;

// Set by driveNextShow and handed to runCentred by choose.
std::function<void(BulkForm &)> s_nextDriver;

} // namespace

BulkForm::BulkForm(BulkSettings &settings, bool onTop, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setUpControl(this, {.objectName = "BulkForm", .spoken = "Bulk paste spacing"});
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    if (onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint); // before the first show: nothing to recreate

    auto *label1 = addControl<QLabel>(this, {.objectName = "Label1",
                                             .geometry = twipsRect(120, 120, 5040, 255),
                                             .caption = "The current clip spacing keystrokes are:-"});
    followHelp(label1, "label1");

    m_display = addControl<QLabel>(this, {.objectName = "Display",
                                          .geometry = twipsRect(120, 420, 5040, 600),
                                          .spoken = "Spacing keystrokes"});
    showDescribedText(m_display, settings.display);
    m_display->setWordWrap(true);
    m_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fillBackground(m_display, Qt::white);
    followHelp(m_display, "display");

    m_record = addButton({.objectName = "RecordBtn",
                          .geometry = twipsRect(120, 1140, 2280, 375),
                          .caption = "Record New Keystrokes"},
                         "recordbtn");
    connect(m_record, &QPushButton::clicked, this, &BulkForm::startRecording);

    m_strip = addControl<QCheckBox>(this, {.objectName = "StripOption",
                                           .geometry = twipsRect(2460, 1140, 2730, 375),
                                           .caption = "Paste with Text Stripping"});
    // The strip setting is stored as 1 or 0; only 1 ticks the box.
    m_strip->setChecked(settings.strip == 1);
    followHelp(m_strip, "strip");

    QPushButton *paste =
        addButton({.objectName = "PasteBtn", .geometry = twipsRect(120, 1620, 2280, 375), .caption = "Paste"},
                  "pastebtn");
    connect(paste, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton *cancel = addButton(
        {.objectName = "CancelBtn", .geometry = twipsRect(2460, 1620, 2730, 375), .caption = "Cancel"},
        "cancelbtn");
    connect(cancel, &QPushButton::clicked, this, &BulkForm::reject);

    auto *picture1 = addControl(
        this, {.objectName = "Picture1", .geometry = twipsRect(60, 2160, 5172, 1632), .spoken = "Help"});
    fillBackground(picture1, QColor(kHelpAreaColour));
    followHelp(picture1, "picture1");
    m_helpTitle = addControl<QLabel>(
        picture1,
        {.objectName = "HelpLabel(0)", .geometry = twipsRect(60, 60, 5052, 255), .spoken = "Help title"});
    QFont bold = m_helpTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(7.8);
    m_helpTitle->setFont(bold);
    followHelp(m_helpTitle, "helplabel");
    m_helpText = addControl<QLabel>(
        picture1,
        {.objectName = "HelpLabel(1)", .geometry = twipsRect(60, 330, 5052, 1260), .spoken = "Help text"});
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    followHelp(m_helpText, "helplabel");

    // Out of sight below the window: the box that takes the keys while they
    // are recorded, and the focus holder.
    m_keyBox = addControl<KeyCaptureBox>(
        this, {.objectName = "Text1", .geometry = twipsRect(120, kHiddenTopTwips, 1200, 300)});
    // Key downs are ignored until recording starts.
    connect(m_keyBox, &KeyCaptureBox::keyDown, this,
            [this](int key, const QString &text, Qt::KeyboardModifiers modifiers) {
                if (m_recording)
                    m_recorder.keyPressed(key, text, modifiers);
            });
    connect(m_keyBox, &KeyCaptureBox::keyUp, this, &BulkForm::keyUp);

    m_holdFocus = addControl(this, {.objectName = "Holdfocus",
                                    .geometry = twipsRect(1440, kHiddenTopTwips, 300, 300),
                                    .spoken = "Bulk paste spacing"});
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    // Each click gives the focus back to the holder and stores the new state at once, so it stays
    // even if the form is cancelled afterwards.
    connect(m_strip, &QCheckBox::clicked, this, [this](bool checked) {
        m_holdFocus->setFocus();
        m_settings.strip = checked ? 1 : 0;
    });
    // The form opens with the focus on the holder below the window.
    m_holdFocus->setFocus();
}

void BulkForm::followHelp(QWidget *control, const QString &helpKey)
{
    // The quick help follows the mouse over the control.
    control->setProperty("helpKey", helpKey);
    // Mouse tracking sends moves even with no button held, so the help follows a plain hover.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

QPushButton *BulkForm::addButton(const ControlSpec &spec, const QString &helpKey)
{
    auto *button = addControl<QPushButton>(this, spec);
    button->setAutoDefault(false); // Enter is a key to record, never a button press
    followHelp(button, helpKey);
    return button;
}

void BulkForm::showHelp(const QString &key)
{
    // When m_help.show returns false, the help labels keep their text.
    if (!m_help.show(key))
        return;
    showDescribedText(m_helpTitle, m_help.title());
    showDescribedText(m_helpText, m_help.text());
}

bool BulkForm::eventFilter(QObject *watched, QEvent *event)
{
    // Holding Shift, Ctrl or Alt lets the mouse reach the help area without
    // changing it.
    if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!(move->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            QString key = watched->property("helpKey").toString();
            // While recording, the record button shows the display's help instead of its own.
            if (watched == m_record && m_recording)
                key = QStringLiteral("display");
            showHelp(key);
        }
    }
    // Moves are passed on, never consumed.
    return QDialog::eventFilter(watched, event);
}

void BulkForm::startRecording()
{
    showHelp(QStringLiteral("recordbtn"));
    m_recorder.clear();
    // The settings are emptied at once, so cancelling after a recording has started leaves them
    // empty.
    m_settings.keys.clear();
    m_settings.display.clear();
    showDescribedText(m_display, QString());
    m_recording = true;
    // The key box needs the focus to receive the keys being recorded.
    m_keyBox->setFocus();
}

void BulkForm::keyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_recording || !m_recorder.keyReleased(key, modifiers))
        return;
    m_settings.keys = m_recorder.keys();
    m_settings.display = m_recorder.display();
    showDescribedText(m_display, m_settings.display);
}

void BulkForm::reject()
{
    // Cancel, Escape and the close box: no paste. Paste closes with accept().
    m_cancelled = true;
    QDialog::reject();
}

bool BulkForm::choose(QWidget *parent, BulkSettings &settings, bool onTop)
{
    // The form edits the caller's settings in place; nothing is copied back at close.
    BulkForm form(settings, onTop, parent);
    runCentred(form, s_nextDriver);
    return !form.isCancelled();
}

void BulkForm::driveNextShow(std::function<void(BulkForm &)> driver)
{
    s_nextDriver = std::move(driver);
}

} // namespace rovan
