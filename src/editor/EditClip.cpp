/*
 * The clip editor dialog, laid out in twips, with two text boxes of which one shows (normal or
 * large font), a picture box for picture clips, name and colour fields, and Save and Cancel.
 * ClipEditorSession does all the file work: load fills the controls from session.load, and save
 * hands a ClipEdit to session.save. The dialog closes only when session.save gives a SlotView. A
 * hidden holder takes the first focus and passes it on, and edit runs one dialog through
 * runCentred with any driver set by driveNextShow.
 */
#include "EditClip.h"

#include "capture/StoreFailure.h"
#include "help/HelpArea.h"
#include "mainwindow/ColourOptions.h"
#include "mainwindow/FieldLengthValidator.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"
#include "settings/SettingsRecord.h"
#include "store/DescriptionFile.h"
#include "viewer/FitPicture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

namespace rovan {

namespace {

// The window's inside: 10176 x 6384 twips less its border and caption.
constexpr int kWidthTwips = 10086;
constexpr int kHeightTwips = 5964;
// The text boxes and the picture box share this area. The picture box, created after them, lies
// above them when shown.
constexpr QRect kTextArea(30, 30, 7356, 5880);
constexpr int kPanelLeft = 7440;
constexpr int kPanelWidth = 2604;
// Out of sight below the window: the box that holds the focus.
constexpr int kHiddenTopTwips = 7000;
// The large text box's font: 9.6 points where the normal one has 8.25.
constexpr double kLargeFontRatio = 9.6 / 8.25;

// Set by driveNextShow and handed to runCentred by edit.
std::function<void(EditClip &)> s_nextDriver;

// The sans font the program installs, enough larger than the normal one.
QFont largeFont(const QFont &normal)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // QFontInfo gives the size the normal font actually resolved to, so 8.25 points becomes 9.6.
    font.setPointSizeF(QFontInfo(normal).pointSizeF() * kLargeFontRatio);
    return font;
}

QPushButton *addButton(QWidget *parent, const ControlSpec &spec)
{
    auto *button = addControl<QPushButton>(parent, spec);
    // Without this, Enter in the text box could press a button.
    button->setAutoDefault(false); // Enter saves only from the name box
    return button;
}

} // namespace

EditClip::EditClip(ClipEditorSession &session, SettingsFile &settings, ImageLibrary &images,
                   const QString &dataFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session),
      m_settings(settings),
      m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("EditClip"));
    setWindowTitle(QStringLiteral(" Clip Edit")); // also the name a screen reader speaks
    // px turns twips into pixels, and the window cannot be resized.
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    buildControls();
    // load needs the controls: it picks the shown text box and fills the name and colour.
    load(images);
    // The holder's FocusIn handler moves the focus on to the text or the name.
    m_holdFocus->setFocus();
}

void EditClip::buildControls()
{
    const QRect textArea = twipsRect(kTextArea.x(), kTextArea.y(), kTextArea.width(), kTextArea.height());
    // Two boxes of the same size: box 0 keeps the dialog font and box 1 gets the large one. The
    // Large Font option swaps which one shows, copying the text and cursor across.
    for (int i = 0; i < 2; ++i) {
        m_text[i] = addControl<QPlainTextEdit>(
            this,
            {.objectName = QStringLiteral("Text1(%1)").arg(i), .geometry = textArea, .spoken = "Clip text"});
        m_text[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    m_text[1]->setFont(largeFont(m_text[0]->font()));
    m_text[1]->hide();

    m_picture = addControl(this, {.objectName = "Picture1", .geometry = textArea, .spoken = "Picture box"});
    fillBackground(m_picture, Qt::white);
    m_image = addControl<QLabel>(m_picture, {.objectName = "Image1", .spoken = "Clip picture"});
    m_image->setScaledContents(true);
    m_picture->hide();

    m_largeFont = addControl<QCheckBox>(this, {.objectName = "BoldCheck",
                                               .geometry = twipsRect(kPanelLeft, 30, kPanelWidth, 270),
                                               .caption = "Use Large Font"});
    connect(m_largeFont, &QCheckBox::clicked, this, &EditClip::toggleLargeFont);

    addControl<QLabel>(this, {.objectName = "NameLabel",
                              .geometry = twipsRect(kPanelLeft, 315, kPanelWidth, 225),
                              .caption = "Clip Name"});
    m_name = addControl<QLineEdit>(this, {.objectName = "ClipName",
                                          .geometry = twipsRect(kPanelLeft, 540, kPanelWidth, 300),
                                          .spoken = "Clip name"});
    m_name->setMaxLength(kClipNameCharacters);
    // The validator adds a second bound, kDescriptionNameSize, to the character limit.
    m_name->setValidator(new FieldLengthValidator(kDescriptionNameSize, m_name));
    m_name->installEventFilter(this);
    // Enter saves only while the name box has the focus, as tracked by the event filter.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_nameHasFocus)
            save();
    });

    addControl<QLabel>(this, {.objectName = "ColorLabel",
                              .geometry = twipsRect(kPanelLeft, 885, kPanelWidth, 225),
                              .caption = "Clip Highlight Color"});
    // load checks button(colourIndex), and save reads checkedId(), which is -1 when no option is
    // checked, and editorColour then gives white.
    m_colours = addColourOptions(this, {kPanelLeft + 150, 1125});

    QPushButton *saveButton = addButton(
        this,
        {.objectName = "SaveBtn", .geometry = twipsRect(kPanelLeft, 2385, 1230, 315), .caption = "Save"});
    connect(saveButton, &QPushButton::clicked, this, &EditClip::save);
    QPushButton *cancel =
        addButton(this, {.objectName = "CancelBtn",
                         .geometry = twipsRect(kPanelLeft + kPanelWidth - 1230, 2385, 1230, 315),
                         .caption = "Cancel"});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *help = addControl(this, {.objectName = "HelpFrame",
                                   .geometry = twipsRect(kPanelLeft, 2730, kPanelWidth, 3216),
                                   .spoken = "Help"});
    fillBackground(help, QColor(kHelpAreaColour));
    auto *helpTitle = addControl<QLabel>(help, {.objectName = "HelpLabel(0)",
                                                .geometry = twipsRect(60, 60, kPanelWidth - 120, 255),
                                                .spoken = "Help title"});
    QFont bold = helpTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(kHelpTitlePoints);
    helpTitle->setFont(bold);
    auto *helpText = addControl<QLabel>(help, {.objectName = "HelpLabel(1)",
                                               .geometry = twipsRect(60, 330, kPanelWidth - 120, 2826),
                                               .spoken = "Help text"});
    helpText->setWordWrap(true);
    helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Out of sight; it passes the focus on to the name or the text at once.
    m_holdFocus = addControl(this, {.objectName = "Holdfocus",
                                    .geometry = twipsRect(kPanelLeft, kHiddenTopTwips, 300, 300),
                                    .spoken = "Clip editor"});
    // StrongFocus lets the holder take the focus although it lies below the window and out of
    // sight.
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    m_holdFocus->installEventFilter(this);
    // A colour chosen, the name is ready for typing again.
    connect(m_colours, &QButtonGroup::buttonClicked, m_holdFocus, qOverload<>(&QWidget::setFocus));
}

void EditClip::load(ImageLibrary &images)
{
    // Any stored value other than 1 means the normal font.
    const int large = m_settings.record().editorLargeFont == 1 ? 1 : 0;
    m_largeFont->setChecked(large == 1);
    m_text[large]->show();
    m_text[1 - large]->hide();

    QApplication::setOverrideCursor(Qt::WaitCursor); // a long text takes a moment
    const LoadedClip loaded = m_session.load(images);
    m_newClip = loaded.newClip;
    if (loaded.picture) {
        showPicture(loaded.pictureFile);
        // A picture only changes its name and colour. loaded.text is then empty, so the text box
        // below the picture stays empty.
        m_largeFont->setEnabled(false);
    }
    shownText()->setPlainText(loaded.text);
    // The baseline goes through the same box and the same textOfBox as the text at Save. An
    // untouched text therefore compares equal, and only the name and colour are rewritten.
    m_session.setLoadedText(m_session.textOfBox(shownText()->document()->toRawText()));
    QApplication::restoreOverrideCursor();

    m_name->setText(loaded.name);
    // A negative index (no tail, or a colour not in the list) leaves every option unchecked.
    if (loaded.colourIndex >= 0)
        m_colours->button(loaded.colourIndex)->setChecked(true);
}

void EditClip::showPicture(const QByteArray &pictureFile)
{
    QPixmap pixmap;
    pixmap.loadFromData(pictureFile);
    m_image->setPixmap(pixmap);
    // The label scales its pixmap into the rectangle that fitPictureRect gives inside the picture
    // box.
    m_image->setGeometry(fitPictureRect(pixmap.size(), m_picture->size()));
    m_picture->show();
}

QPlainTextEdit *EditClip::shownText() const
{
    // Exactly one box is shown, so whether box 0 is hidden decides.
    return m_text[0]->isHidden() ? m_text[1] : m_text[0];
}

void EditClip::toggleLargeFont()
{
    QPlainTextEdit *from = shownText();
    QPlainTextEdit *to = from == m_text[0] ? m_text[1] : m_text[0];
    to->setPlainText(from->document()->toRawText());
    QTextCursor cursor = to->textCursor();
    // The cursor keeps its character position, so position 120 in one box is 120 in the other.
    cursor.setPosition(from->textCursor().position());
    to->setTextCursor(cursor);
    from->hide();
    to->show();
    // Stored at once, so the next editor opens with this font whether or not the clip is saved.
    m_settings.record().editorLargeFont = m_largeFont->isChecked() ? 1 : 0;
    m_settings.save();
    to->setFocus();
}

void EditClip::save()
{
    // The holder passes the focus to the name box here, since m_newClip was cleared at the first
    // focus. After a failed save the name is selected again.
    m_holdFocus->setFocus();
    const ClipEdit edit{m_name->text(), m_colours->checkedId(),
                        m_session.textOfBox(shownText()->document()->toRawText())};
    // Read through saved() once the dialog has closed.
    m_saved = m_session.save(edit, m_dataFolder);
    if (m_saved) {
        accept();
        return;
    }
    // The edit stays in the window: the user may free some room and save
    // again, or cancel.
    const QString folder = QFileInfo(m_session.files().description).path();
    // Plain text keeps characters in the path from being read as markup. The box blocks only this
    // window, deletes itself when closed, and show returns at once, so the editor stays open.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("The clip could not be saved in %1: %2.")
                                    .arg(QDir::toNativeSeparators(folder), storeFailureReason(folder)),
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("SaveFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

bool EditClip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_holdFocus && event->type() == QEvent::FocusIn) {
        // A new clip starts with its text, an existing one with its name.
        if (std::exchange(m_newClip, false))
            shownText()->setFocus();
        else
            m_name->setFocus();
    } else if (watched == m_name && event->type() == QEvent::FocusIn) {
        m_nameHasFocus = true;
        // Selected after a click's press has placed the cursor.
        QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
    } else if (watched == m_name && event->type() == QEvent::FocusOut) {
        m_nameHasFocus = false;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<SlotView> EditClip::edit(QWidget *parent, ClipEditorSession &session, SettingsFile &settings,
                                       ImageLibrary &images, const QString &dataFolder)
{
    // The dialog lives on the stack for the run, and its result is read before it is destroyed.
    EditClip editor(session, settings, images, dataFolder, parent);
    runCentred(editor, s_nextDriver);
    return editor.saved();
}

void EditClip::driveNextShow(std::function<void(EditClip &)> driver)
{
    // Replaces any driver set earlier.
    s_nextDriver = std::move(driver);
}

} // namespace rovan
