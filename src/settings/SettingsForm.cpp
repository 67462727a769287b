/*
 * Builds and runs the Options window. The left column holds option rows generated from
 * optionRows(). The right column holds the help area, four program name and type box pairs, the
 * data folder controls, autostart, More Options and Close. An option click goes through choose,
 * which validates the value, writes the record, saves the file and signals the effect at once,
 * while the program boxes are stored only in done. Static hooks set by tests are read by run,
 * selectFolder and tell.
 */
#include "SettingsForm.h"

#include "mainwindow/FieldLengthValidator.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Question.h"
#include "mainwindow/Twips.h"
#include "platform/AttentionSound.h"
#include "settings/AutostartEntry.h"
#include "settings/DataFolderChoice.h"
#include "settings/OptionsWindowLook.h"
#include "settings/SettingsRecord.h"
#include "store/StoreFolders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rovan {

namespace {

// The window is 10716 x 7860 twips with its border and caption.
constexpr int kWidthTwips = 10626;
constexpr int kHeightTwips = 7440;
constexpr int kButtonHeightTwips = 285;

// These test hooks are shared by every SettingsForm. s_nextDriver is handed to runCentred by
// run(), s_nextFolder is cleared once selectFolder uses it, and s_messages, when set, is passed to
// tellOrRecord.
std::function<void(SettingsForm &)> s_nextDriver;
std::optional<QString> s_nextFolder;
QStringList *s_messages = nullptr;

// A text box selects its whole text whenever it takes the focus, so typing
// replaces it.
class SelectAllOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The cast holds because this filter is installed only on the QLineEdit boxes of the
            // programs frame.
            auto *box = static_cast<QLineEdit *>(watched);
            // The selection is posted to the event loop so that it comes after the rest of the
            // focus change, including a mouse press that places the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
        // Returning false lets the box handle the focus event as usual.
        return false;
    }
};

QString programType(const SettingsRecord &record, int index)
{
    // index must be 0 to 3. Whitespace is trimmed so the box shows only the type.
    const QString types[] = {record.progType1, record.progType2, record.progType3, record.progType4};
    return types[index].trimmed();
}

// How many buttons a framed row puts on one line.
int buttonsPerLine(const OptionRow &row)
{
    // These two rows put one button on each line, so their long captions stack. Other framed rows
    // wrap at 6 buttons when they have more than 8, and at 4 otherwise. The function-key row has
    // 12 buttons, so it gets 6 per line on two lines. The modem row has 8, so it gets 4 per line,
    // also on two lines.
    if (row.field == &SettingsRecord::minimizeToTray || row.field == &SettingsRecord::pasteMethod)
        return 1;
    return row.buttons.size() > 8 ? 6 : 4;
}

} // namespace

SettingsForm::SettingsForm(SettingsFile &settings, QString programFolder, AttentionSound &sound,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_programFolder(std::move(programFolder)),
      m_sound(sound)
{
    setUpOptionsWindow(*this, QStringLiteral("SettingsForm"), QStringLiteral(" Options"),
                       QSize(kWidthTwips, kHeightTwips));

    // The options side and the right side sit next to each other, with margins and spacing
    // converted from twips.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(120), px(90), px(120), px(90));
    layout->setSpacing(px(120));
    layout->addWidget(buildOptions());
    layout->addWidget(buildRightSide());

    // An option never keeps the focus.
    m_holdFocus = addFocusHolder(*this, QStringLiteral("Options"));
    // This comes last so that every control, the focus holder included, exists before the layouts
    // are activated.
    placeControlsNow(*this);
}

QWidget *SettingsForm::buildOptions()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(60));
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(px(30));
    rows->setVerticalSpacing(px(15));
    column->addLayout(rows);
    QList<const OptionRow *> edges;
    auto *lastFrames = new QHBoxLayout;
    // Unframed rows all go into the grid at the top, each as a caption label in column 0 and its
    // button strip in column 1. Framed rows and the edge frame are stacked below the grid in table
    // order. Check-box rows are only collected until the fourth one arrives.
    for (const OptionRow &row : optionRows()) {
        if (row.checkBox) {
            edges.append(&row);
            if (edges.size() == 4)
                column->addWidget(buildEdges(edges));
            continue;
        }
        if (!row.framed) {
            const int line = rows->rowCount();
            auto *label =
                addControl<QLabel>(side, {.objectName = QString::fromLatin1(row.objectName) + "Label",
                                          .caption = QString::fromLatin1(row.caption)});
            rows->addWidget(label, line, 0);
            QWidget *buttons = buildRow(row);
            rows->addWidget(buttons, line, 1);
            continue;
        }
        QWidget *frame = buildRow(row);
        // The paste method and the minimize option stand side by side.
        if (row.field == &SettingsRecord::pasteMethod || row.field == &SettingsRecord::minimizeToTray) {
            // With stretch 1 against 3, the tray frame takes three times the spare width of the
            // paste-method frame.
            lastFrames->addWidget(frame, row.field == &SettingsRecord::pasteMethod ? 1 : 3);
            if (row.field == &SettingsRecord::minimizeToTray)
                column->addLayout(lastFrames);
        } else {
            column->addWidget(frame);
        }
    }
    column->addStretch(1);
    return side;
}

QWidget *SettingsForm::buildRow(const OptionRow &row)
{
    // The record supplies only each button's starting checked state. Clicks write through choose.
    const SettingsRecord &record = m_settings.record();
    QWidget *box = nullptr;
    // A framed row becomes a captioned group box. An unframed row becomes a plain control whose
    // spoken name is its caption without the dots, so "Quick Help......" is spoken as "Quick
    // Help".
    if (row.framed)
        box = setUpControl(new QGroupBox(QString::fromLatin1(row.caption), this),
                           {.objectName = QString::fromLatin1(row.objectName)});
    else
        box = addControl(this, {.objectName = QString::fromLatin1(row.objectName),
                                .spoken = QString::fromLatin1(row.caption).remove(QLatin1Char('.'))});
    auto *grid = new QGridLayout(box);
    grid->setSpacing(px(30));
    // Tight frames: the window holds every row at its fixed size.
    if (row.framed)
        grid->setContentsMargins(px(90), px(30), px(90), px(60));
    else
        grid->setContentsMargins(0, 0, 0, 0);
    // A QButtonGroup is exclusive by default, so checking one button unchecks the rest of its row.
    auto *group = new QButtonGroup(box);
    const int perLine = row.framed ? buttonsPerLine(row) : 2;
    for (qsizetype i = 0; i < row.buttons.size(); ++i) {
        const auto &[value, caption] = row.buttons[i];
        // A key name alone says nothing to a listener.
        const bool functionKey = row.field == &SettingsRecord::activationKey && value >= 2;
        auto *button = addControl<QPushButton>(
            box, {.objectName = QString::fromLatin1(row.objectName) + QStringLiteral("(%1)").arg(value),
                  .caption = QString::fromLatin1(caption),
                  .spoken = functionKey ? QStringLiteral("Function key %1").arg(caption) : QString()});
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFixedHeight(px(kButtonHeightTwips));
        // Only the button whose value the field holds starts checked. If the field holds none of
        // the row's values, every button starts unchecked.
        button->setChecked(record.*row.field == value);
        group->addButton(button);
        grid->addWidget(button, int(i / perLine), int(i % perLine));
        // row is captured by reference into the static table, which outlives the window. value is
        // copied by an init-capture, so each button keeps its own value.
        connect(button, &QPushButton::clicked, this, [this, &row, value = value] { choose(row, value); });
    }
    return box;
}

QWidget *SettingsForm::buildEdges(const QList<const OptionRow *> &edges)
{
    auto *frame = setUpControl(new QGroupBox(QLatin1String(kEdgeFrameCaption), this),
                               {.objectName = QStringLiteral("EdgeFrame")});
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(px(90), px(30), px(90), px(60));
    for (const OptionRow *row : edges) {
        auto *check = addControl<QCheckBox>(frame, {.objectName = QString::fromLatin1(row->objectName),
                                                    .caption = QString::fromLatin1(row->caption)});
        // The box starts checked only when the field holds 1. A click stores 1 or 0, and
        // chooseOption accepts both for check-box rows.
        check->setChecked(m_settings.record().*row->field == 1);
        line->addWidget(check);
        connect(check, &QCheckBox::clicked, this,
                [this, row](bool checked) { choose(*row, checked ? 1 : 0); });
    }
    return frame;
}

QWidget *SettingsForm::buildRightSide()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(60));

    QWidget *help = addHelpArea(side, QSize(5124, 3816));
    column->addWidget(help);

    // The favourite programs: names and the file types they open.
    auto *programs = setUpControl(new QGroupBox(QStringLiteral("Programs Menu"), side),
                                  {.objectName = QStringLiteral("ProgramsFrame")});
    auto *grid = new QGridLayout(programs);
    grid->setVerticalSpacing(px(15));
    grid->addWidget(addControl<QLabel>(programs, {.objectName = "NameLabel", .caption = "Program Name"}), 0,
                    0);
    grid->addWidget(addControl<QLabel>(programs, {.objectName = "TypeLabel", .caption = "File Type"}), 0, 1);
    // One filter object serves all eight boxes and is deleted with the window.
    auto *selectAll = new SelectAllOnFocus(this);
    const std::array<QString, 4> names = programNames(m_settings.record());
    for (int i = 0; i < 4; ++i) {
        m_names[i] =
            addControl<QLineEdit>(programs, {.objectName = QStringLiteral("ProgNames(%1)").arg(i),
                                             .spoken = QStringLiteral("Program %1 name").arg(i + 1)});
        // Each box gets a FieldLengthValidator with its field's byte count: kProgramNameBytes for
        // a name, kProgramTypeBytes for a type.
        m_names[i]->setValidator(new FieldLengthValidator(kProgramNameBytes, m_names[i]));
        m_names[i]->setText(names[i]);
        m_types[i] =
            addControl<QLineEdit>(programs, {.objectName = QStringLiteral("ProgExts(%1)").arg(i),
                                             .spoken = QStringLiteral("Program %1 file type").arg(i + 1)});
        m_types[i]->setValidator(new FieldLengthValidator(kProgramTypeBytes, m_types[i]));
        m_types[i]->setText(programType(m_settings.record(), i));
        for (QLineEdit *box : {m_names[i], m_types[i]}) {
            box->setFixedHeight(px(285));
            box->installEventFilter(selectAll);
        }
        grid->addWidget(m_names[i], i + 1, 0);
        grid->addWidget(m_types[i], i + 1, 1);
    }
    // The names column gets three times the spare width of the types column.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    column->addWidget(programs);

    // Where the clips are kept.
    auto *storage = setUpControl(new QGroupBox(QStringLiteral("Clip Storage"), side),
                                 {.objectName = QStringLiteral("StorageFrame")});
    auto *storageGrid = new QGridLayout(storage);
    storageGrid->setVerticalSpacing(px(30));
    m_dataFolder = addControl<QLineEdit>(storage, {.objectName = "DataFolder", .spoken = "Data folder"});
    m_dataFolder->setText(m_settings.record().dataFolder.trimmed());
    m_dataFolder->setFixedHeight(px(285));
    storageGrid->addWidget(m_dataFolder, 0, 0, 1, 3);
    const std::pair<const char *, const char *> folderButtons[] = {{"SelectFolderBtn", "Select Folder"},
                                                                   {"DefaultFolderBtn", "Default Folder"},
                                                                   {"ApplyFolderBtn", "Apply"}};
    for (int i = 0; i < 3; ++i) {
        auto *button = addControl<QPushButton>(storage, {.objectName = QLatin1String(folderButtons[i].first),
                                                         .caption = folderButtons[i].second});
        button->setAutoDefault(false);
        button->setFixedHeight(px(kButtonHeightTwips));
        storageGrid->addWidget(button, 1, i);
        // The first button opens the folder picker, and the third applies the folder. The second
        // only puts the default text in the box, and nothing is stored until Apply.
        if (i == 0)
            connect(button, &QPushButton::clicked, this, &SettingsForm::selectFolder);
        else if (i == 1)
            connect(button, &QPushButton::clicked, this, [this] {
                m_dataFolder->setText(QLatin1String(kDefaultFolderText));
                m_holdFocus->setFocus();
            });
        else
            connect(button, &QPushButton::clicked, this, &SettingsForm::applyFolder);
    }
    column->addWidget(storage);

    // Start with the desktop: an entry of the desktop's autostart folder,
    // kept beside the settings record rather than in it.
    auto *bottom = new QHBoxLayout;
    auto *autostart =
        addControl<QCheckBox>(side, {.objectName = "AutostartOption", .caption = "Start with the desktop"});
    {
        // The entry is read once to set the box. If it is Unmanaged, the box is disabled and its
        // tooltip names the existing entry.
        const AutostartEntry entry(QCoreApplication::applicationFilePath());
        autostart->setChecked(entry.isEnabled());
        autostart->setEnabled(entry.state() != AutostartEntry::State::Unmanaged);
        if (!autostart->isEnabled())
            // A file name is text, never markup.
            autostart->setToolTip(
                QStringLiteral("<p>%1 is not a file this program wrote: it is left alone.</p>")
                    .arg(entry.unmanagedEntry().toHtmlEscaped()));
    }
    connect(autostart, &QCheckBox::clicked, this, [this, autostart](bool on) {
        m_holdFocus->setFocus();
        // A fresh entry is read on each click. If setEnabled fails, the box is reset to the
        // entry's actual state and the error text is told.
        AutostartEntry entry(QCoreApplication::applicationFilePath());
        if (!entry.setEnabled(on)) {
            autostart->setChecked(entry.isEnabled());
            tell(entry.errorString());
        }
    });
    bottom->addWidget(autostart);
    bottom->addStretch(1);

    // The settings kept beside the record, in a window of their own.
    auto *more =
        addControl<QPushButton>(side, {.objectName = "MoreOptionsBtn", .caption = "More Options..."});
    more->setAutoDefault(false);
    // The More Options and Close buttons are 45 twips taller than the option buttons.
    more->setFixedHeight(px(kButtonHeightTwips + 45));
    connect(more, &QPushButton::clicked, this, [this] {
        m_holdFocus->setFocus();
        emit moreOptionsRequested();
    });
    bottom->addWidget(more);

    auto *close = addControl<QPushButton>(side, {.objectName = "OKBtn", .caption = "Close"});
    close->setAutoDefault(false);
    close->setFixedHeight(px(kButtonHeightTwips + 45));
    connect(close, &QPushButton::clicked, this, [this] {
        m_holdFocus->setFocus();
        // accept goes through done, which stores the favourite programs before the window closes.
        accept();
    });
    bottom->addWidget(close);
    column->addLayout(bottom);
    column->addStretch(1);
    return side;
}

void SettingsForm::choose(const OptionRow &row, qint16 value)
{
    // The focus moves even when the value is refused. A refused value saves nothing and emits
    // nothing. optionChosen is emitted whatever save returns.
    m_holdFocus->setFocus();
    if (!chooseOption(m_settings.record(), row, value))
        return;
    m_settings.save();
    emit optionChosen(row.effect);
}

void SettingsForm::selectFolder()
{
    m_holdFocus->setFocus();
    QString picked;
    // A test folder, when set, is used once and cleared by std::exchange. Otherwise the directory
    // dialog asks for one.
    if (s_nextFolder)
        picked = *std::exchange(s_nextFolder, std::nullopt);
    else
        picked =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the folder to put \\Data under"));
    // A cancelled or failed choice changes nothing.
    if (!picked.isEmpty())
        m_dataFolder->setText(proposedDataFolder(picked));
}

void SettingsForm::applyFolder()
{
    m_holdFocus->setFocus();
    // When the refusal hook is set, it is asked first. A non-empty text stops the apply, and
    // nothing is checked or saved.
    if (const QString refusal = folderSwitchRefusal ? folderSwitchRefusal() : QString(); !refusal.isEmpty()) {
        tell(refusal);
        return;
    }
    // checkDataFolder judges the box text against the program folder. Only the missing-folder
    // refusal also plays the attention sound. On success, the check's settingsText is stored, not
    // the raw box text.
    const DataFolderCheck check = checkDataFolder(m_dataFolder->text(), m_programFolder);
    if (!check.refusal.isEmpty()) {
        if (check.refusal == QLatin1String(kFolderMissingMessage))
            m_sound.play();
        tell(check.refusal);
        return;
    }
    m_settings.record().dataFolder = check.settingsText;
    m_settings.save();
    emit dataFolderApplied();
}

void SettingsForm::tell(const QString &message)
{
    tellOrRecord(this, message, s_messages);
}

void SettingsForm::done(int result)
{
    // m_unloaded limits storing to the first call, so a later done does not store, save or signal
    // again. The texts pass through storeFavouritePrograms, which turns empty names into the
    // unallocated name. Then the file is saved and programsStored is emitted before QDialog::done
    // closes the window.
    if (!m_unloaded) {
        m_unloaded = true;
        std::array<QString, 4> names, types;
        for (int i = 0; i < 4; ++i) {
            names[i] = m_names[i]->text();
            types[i] = m_types[i]->text();
        }
        storeFavouritePrograms(m_settings.record(), names, types);
        m_settings.save();
        emit programsStored();
    }
    QDialog::done(result);
}

void SettingsForm::run()
{
    // s_nextDriver decides whether the window blocks or is handed to a test driver.
    runCentred(*this, s_nextDriver);
}

void SettingsForm::driveNextShow(std::function<void(SettingsForm &)> driver)
{
    s_nextDriver = std::move(driver);
}

void SettingsForm::pickNextFolder(const QString &folder)
{
    s_nextFolder = folder;
}

void SettingsForm::recordMessages(QStringList *sink)
{
    s_messages = sink;
}

} // namespace rovan
