/*
 * Builds the More Options dialog: a column of settings beside a help area, bound to one
 * MoreSettings. Each switch and the day count write to the settings from their own signal handlers
 * at once, while the two name lists are read, cleaned and stored only when done() runs, and only
 * the first time, because of m_unloaded. The clear button first consults clearRefusal, then asks
 * the yes/no question, and only then emits clearRequested. run() and tell() pass the test hooks
 * set by driveNextShow() and recordMessages() to the shared window helpers.
 */
#include "MoreOptionsForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Question.h"
#include "mainwindow/Twips.h"
#include "settings/MoreSettings.h"
#include "settings/OptionsWindowLook.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace rovan {

namespace {

constexpr int kMoreWidthTwips = 10626;
constexpr int kMoreHeightTwips = 6600;
constexpr int kMoreHelpWidthTwips = 4500;
constexpr int kMoreButtonTwips = 285;
// What the number shows while the option is off: a month.
constexpr int kSuggestedDays = 30;

// Set by driveNextShow(); each run() passes it to runCentred.
std::function<void(MoreOptionsForm &)> s_nextMoreDriver;
// Set by recordMessages(); every tell() passes it on with the message.
QStringList *s_moreMessages = nullptr;

QStringList linesOf(const QPlainTextEdit *box)
{
    // Each text line becomes one entry, blank ones included; cleanNames() later trims them and
    // drops the empty ones.
    return box->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

MoreOptionsForm::MoreOptionsForm(MoreSettings &settings, AttentionSound &sound, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_sound(sound)
{
    setUpOptionsWindow(*this, QStringLiteral("MoreOptionsForm"), QStringLiteral(" More Options"),
                       QSize(kMoreWidthTwips, kMoreHeightTwips));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(120), px(90), px(120), px(90));
    layout->setSpacing(px(120));
    layout->addWidget(buildSettings(), 1);
    layout->addWidget(addHelpArea(this, QSize(kMoreHelpWidthTwips, kMoreHeightTwips - 180)));

    // A switch never keeps the focus.
    m_holdFocus = addFocusHolder(*this, QStringLiteral("More Options"));
    placeControlsNow(*this);
}

QPlainTextEdit *MoreOptionsForm::addList(QWidget *parent, const QString &objectName, const QString &spoken,
                                         const QStringList &names)
{
    auto *box = addControl<QPlainTextEdit>(parent, {.objectName = objectName, .spoken = spoken});
    box->setPlainText(names.join(QLatin1Char('\n')));
    // Without wrapping, each visible line is exactly one name.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of typing a tab, which cleanNames() would drop as a
    // control character.
    box->setTabChangesFocus(true);
    return box;
}

QWidget *MoreOptionsForm::buildSettings()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(45));

    auto *keep =
        addControl<QCheckBox>(side, {.objectName = "KeepSelectedOption", .caption = "Keep selected text"});
    keep->setChecked(m_settings.keepSelectedText());
    // clicked is emitted by a user's click, not by the setChecked() above, so opening the window
    // never writes the file.
    connect(keep, &QCheckBox::clicked, this, [this](bool on) {
        m_holdFocus->setFocus();
        m_settings.setKeepSelectedText(on);
    });
    // As wide as its caption: a click beside it is no click on it.
    column->addWidget(keep, 0, Qt::AlignLeft);

    column->addWidget(addControl<QLabel>(
        side, {.objectName = "ExcludedLabel", .caption = "Never keep copies from (one name per line):"}));
    m_excluded = addList(side, QStringLiteral("ExcludedList"), QStringLiteral("Excluded applications"),
                         m_settings.excludedApplications());
    // Both lists take stretch 1, so they share the spare height equally.
    column->addWidget(m_excluded, 1);

    auto *terminal = addControl<QCheckBox>(
        side, {.objectName = "TerminalOption", .caption = "Paste into terminals with Shift+Insert"});
    terminal->setChecked(m_settings.pasteTerminalsWithShiftInsert());
    connect(terminal, &QCheckBox::clicked, this, [this](bool on) {
        m_holdFocus->setFocus();
        m_settings.setPasteTerminalsWithShiftInsert(on);
    });
    column->addWidget(terminal, 0, Qt::AlignLeft);
    column->addWidget(addControl<QLabel>(
        side, {.objectName = "TerminalsLabel", .caption = "Terminals (one name per line):"}));
    m_terminals = addList(side, QStringLiteral("TerminalList"), QStringLiteral("Terminal applications"),
                          m_settings.terminalApplications());
    column->addWidget(m_terminals, 1);

    // Forgetting: a switch and the number of days it keeps clips.
    auto *forgetLine = new QHBoxLayout;
    const int days = m_settings.forgetAfterDays();
    m_forget = addControl<QCheckBox>(side, {.objectName = "ForgetOption",
                                            .caption = "Forget clips older than",
                                            .spoken = "Forget clipboard clips older than a number of days"});
    // Zero days means forgetting is off. The switch shows this, and the number box, whose range
    // starts at 1, shows the suggestion instead: a stored 0 gives an unchecked switch and 30, and
    // checking the switch stores 30.
    m_forget->setChecked(days > 0);
    m_days =
        addControl<QSpinBox>(side, {.objectName = "ForgetDays", .spoken = "Days a clipboard clip is kept"});
    m_days->setRange(1, kMaxForgetDays);
    m_days->setValue(days > 0 ? days : kSuggestedDays);
    // Only a finished number counts: typing 10 never stores 1 on the way.
    m_days->setKeyboardTracking(false);
    connect(m_forget, &QCheckBox::clicked, this, [this](bool on) {
        m_holdFocus->setFocus();
        // Turning the switch off stores 0 but leaves the number in the box, so turning it on again
        // restores that number.
        m_settings.setForgetAfterDays(on ? m_days->value() : 0);
    });
    // Connected after the setValue() above, so the starting value is not stored; while the switch
    // is off, changes stay in the box only.
    connect(m_days, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_forget->isChecked())
            m_settings.setForgetAfterDays(value);
    });
    forgetLine->addWidget(m_forget);
    forgetLine->addWidget(m_days);
    forgetLine->addWidget(addControl<QLabel>(side, {.objectName = "ForgetDaysLabel", .caption = "days"}));
    forgetLine->addStretch(1);
    column->addLayout(forgetLine);

    auto *buttons = new QHBoxLayout;
    auto *clear = addControl<QPushButton>(
        side, {.objectName = "ClearClipboardBtn", .caption = "Clear Clipboard Column"});
    // Not auto-default, so focusing the button does not make Enter press it.
    clear->setAutoDefault(false);
    clear->setFixedHeight(px(kMoreButtonTwips + 45));
    connect(clear, &QPushButton::clicked, this, [this] {
        m_holdFocus->setFocus();
        // An empty clearRefusal counts as no refusal; a non-empty text is told instead of asking,
        // and nothing is emitted.
        if (const QString refusal = clearRefusal ? clearRefusal() : QString(); !refusal.isEmpty()) {
            tell(refusal);
            return;
        }
        // Asked before anything changes: the store never waits for an answer.
        if (askYesNo(this, m_sound, QLatin1String(kProgramTitle), clearQuestion()))
            emit clearRequested();
    });
    buttons->addWidget(clear);
    buttons->addStretch(1);
    auto *close = addControl<QPushButton>(side, {.objectName = "CloseBtn", .caption = "Close"});
    close->setAutoDefault(false);
    close->setFixedHeight(px(kMoreButtonTwips + 45));
    connect(close, &QPushButton::clicked, this, [this] {
        m_holdFocus->setFocus();
        accept();
    });
    buttons->addWidget(close);
    column->addLayout(buttons);
    return side;
}

QString MoreOptionsForm::clearQuestion()
{
    return QStringLiteral("Remove every clip from the clipboard column? Palettes and libraries keep their "
                          "clips.");
}

void MoreOptionsForm::storeLists()
{
    // A number typed and not yet confirmed counts as the window closes.
    m_days->interpretText();
    // The counts are kept per list and added up for one message: for example, 203 distinct names
    // in one list and one name with a comma in the other give "4 names were left out".
    int droppedExcluded = 0;
    int droppedTerminals = 0;
    // The setters clean the names again, which leaves an already cleaned list unchanged; they
    // store only when the list differs.
    m_settings.setExcludedApplications(MoreSettings::cleanNames(linesOf(m_excluded), &droppedExcluded));
    m_settings.setTerminalApplications(MoreSettings::cleanNames(linesOf(m_terminals), &droppedTerminals));
    if (droppedExcluded + droppedTerminals > 0)
        tell(QStringLiteral(
                 "%1 names were left out of the lists: a list keeps at most %2 names, each at most %3 "
                 "characters long, without commas.")
                 .arg(droppedExcluded + droppedTerminals)
                 .arg(kMaxListNames)
                 .arg(kMaxApplicationNameLength));
}

void MoreOptionsForm::tell(const QString &message)
{
    tellOrRecord(this, message, s_moreMessages);
}

void MoreOptionsForm::done(int result)
{
    // The lists are stored only on the first call to done(), however many follow, and they are
    // stored before the base class hides the window and ends its modal run.
    if (!m_unloaded) {
        m_unloaded = true;
        storeLists();
    }
    QDialog::done(result);
}

void MoreOptionsForm::run()
{
    runCentred(*this, s_nextMoreDriver);
}

void MoreOptionsForm::driveNextShow(std::function<void(MoreOptionsForm &)> driver)
{
    s_nextMoreDriver = std::move(driver);
}

void MoreOptionsForm::recordMessages(QStringList *sink)
{
    s_moreMessages = sink;
}

} // namespace rovan
