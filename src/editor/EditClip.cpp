#include "EditClip.h"

#include "capture/StoreFailure.h"
#include "mainwindow/ColourOptions.h"
#include "mainwindow/ModalRun.h"
#include "mainwindow/Twips.h"
#include "settings/SettingsRecord.h"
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
constexpr QRect kTextArea(30, 30, 7356, 5880);
constexpr int kPanelLeft = 7440;
constexpr int kPanelWidth = 2604;
// Out of sight below the window: the box that holds the focus.
constexpr int kHiddenTopTwips = 7000;
constexpr QRgb kHelpBackground = 0xFFFFFFC0; // &H00C0FFFF
constexpr double kHelpTitlePoints = 7.8;
// The large text box's font: 9.6 points where the normal one has 8.25.
constexpr double kLargeFontRatio = 9.6 / 8.25;

std::function<void(EditClip &)> s_nextDriver;

void place(QWidget *control, int left, int top, int width, int height, const QString &controlName)
{
    control->setGeometry(twipsRect(left, top, width, height));
    control->setObjectName(controlName);
    control->setAccessibleName(controlName);
}

void fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The sans font the program installs, enough larger than the normal one.
QFont largeFont(const QFont &normal)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(QFontInfo(normal).pointSizeF() * kLargeFontRatio);
    return font;
}

QPushButton *addButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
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
    setAccessibleName(QStringLiteral("EditClip"));
    setWindowTitle(QStringLiteral(" Clip Edit"));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    buildControls();
    load(images);
    m_holdFocus->setFocus();
}

void EditClip::buildControls()
{
    for (int i = 0; i < 2; ++i) {
        m_text[i] = new QPlainTextEdit(this);
        m_text[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        place(m_text[i], kTextArea.x(), kTextArea.y(), kTextArea.width(), kTextArea.height(),
              QStringLiteral("Text1(%1)").arg(i));
    }
    m_text[1]->setFont(largeFont(m_text[0]->font()));
    m_text[1]->hide();

    m_picture = new QWidget(this);
    fill(m_picture, Qt::white);
    place(m_picture, kTextArea.x(), kTextArea.y(), kTextArea.width(), kTextArea.height(),
          QStringLiteral("Picture1"));
    m_image = new QLabel(m_picture);
    m_image->setScaledContents(true);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAccessibleName(QStringLiteral("Image1"));
    m_picture->hide();

    m_largeFont = new QCheckBox(QStringLiteral("Use Large Font"), this);
    place(m_largeFont, kPanelLeft, 30, kPanelWidth, 270, QStringLiteral("BoldCheck"));
    connect(m_largeFont, &QCheckBox::clicked, this, &EditClip::toggleLargeFont);

    place(new QLabel(QStringLiteral("Clip Name"), this), kPanelLeft, 315, kPanelWidth, 225,
          QStringLiteral("NameLabel"));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kClipNameCharacters);
    place(m_name, kPanelLeft, 540, kPanelWidth, 300, QStringLiteral("ClipName"));
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_nameHasFocus)
            save();
    });

    place(new QLabel(QStringLiteral("Clip Highlight Color"), this), kPanelLeft, 885, kPanelWidth, 225,
          QStringLiteral("ColorLabel"));
    m_colours = addColourOptions(this, {kPanelLeft + 150, 1125});

    QPushButton *saveButton = addButton(this, QStringLiteral("Save"));
    place(saveButton, kPanelLeft, 2385, 1230, 315, QStringLiteral("SaveBtn"));
    connect(saveButton, &QPushButton::clicked, this, &EditClip::save);
    QPushButton *cancel = addButton(this, QStringLiteral("Cancel"));
    place(cancel, kPanelLeft + kPanelWidth - 1230, 2385, 1230, 315, QStringLiteral("CancelBtn"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *help = new QWidget(this);
    fill(help, QColor(kHelpBackground));
    place(help, kPanelLeft, 2730, kPanelWidth, 3216, QStringLiteral("HelpFrame"));
    auto *helpTitle = new QLabel(help);
    QFont bold = helpTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(kHelpTitlePoints);
    helpTitle->setFont(bold);
    place(helpTitle, 60, 60, kPanelWidth - 120, 255, QStringLiteral("HelpLabel(0)"));
    auto *helpText = new QLabel(help);
    helpText->setWordWrap(true);
    helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(helpText, 60, 330, kPanelWidth - 120, 2826, QStringLiteral("HelpLabel(1)"));

    m_holdFocus = new QWidget(this);
    m_holdFocus->setFocusPolicy(Qt::StrongFocus);
    place(m_holdFocus, kPanelLeft, kHiddenTopTwips, 300, 300, QStringLiteral("Holdfocus"));
    m_holdFocus->installEventFilter(this);
    // A colour chosen, the name is ready for typing again.
    connect(m_colours, &QButtonGroup::buttonClicked, m_holdFocus, qOverload<>(&QWidget::setFocus));
}

void EditClip::load(ImageLibrary &images)
{
    const int large = m_settings.record().editorLargeFont == 1 ? 1 : 0;
    m_largeFont->setChecked(large == 1);
    m_text[large]->show();
    m_text[1 - large]->hide();

    QApplication::setOverrideCursor(Qt::WaitCursor); // a long text takes a moment
    const LoadedClip loaded = m_session.load(images);
    m_newClip = loaded.newClip;
    if (loaded.picture) {
        showPicture(loaded.pictureFile);
        m_largeFont->setEnabled(false);
    }
    shownText()->setPlainText(loaded.text);
    m_session.setLoadedText(m_session.textOfBox(shownText()->document()->toRawText()));
    QApplication::restoreOverrideCursor();

    m_name->setText(loaded.name);
    if (loaded.colourIndex >= 0)
        m_colours->button(loaded.colourIndex)->setChecked(true);
}

void EditClip::showPicture(const QByteArray &pictureFile)
{
    QPixmap pixmap;
    pixmap.loadFromData(pictureFile);
    m_image->setPixmap(pixmap);
    m_image->setGeometry(fitPictureRect(pixmap.size(), m_picture->size()));
    m_picture->show();
}

QPlainTextEdit *EditClip::shownText() const
{
    return m_text[0]->isHidden() ? m_text[1] : m_text[0];
}

void EditClip::toggleLargeFont()
{
    QPlainTextEdit *from = shownText();
    QPlainTextEdit *to = from == m_text[0] ? m_text[1] : m_text[0];
    to->setPlainText(from->document()->toRawText());
    QTextCursor cursor = to->textCursor();
    cursor.setPosition(from->textCursor().position());
    to->setTextCursor(cursor);
    from->hide();
    to->show();
    m_settings.record().editorLargeFont = m_largeFont->isChecked() ? 1 : 0;
    m_settings.save();
    to->setFocus();
}

void EditClip::save()
{
    m_holdFocus->setFocus();
    const ClipEdit edit{m_name->text(), m_colours->checkedId(),
                        m_session.textOfBox(shownText()->document()->toRawText())};
    m_saved = m_session.save(edit, m_dataFolder);
    if (m_saved) {
        accept();
        return;
    }
    // The edit stays in the window: the user may free some room and save
    // again, or cancel.
    const QString folder = QFileInfo(m_session.files().description).path();
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("The clip could not be saved in %1: %2.")
                                    .arg(QDir::toNativeSeparators(folder), storeFailureReason(folder)),
                                QMessageBox::Ok, this);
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
    EditClip editor(session, settings, images, dataFolder, parent);
    runCentred(editor, s_nextDriver);
    return editor.saved();
}

void EditClip::driveNextShow(std::function<void(EditClip &)> driver)
{
    s_nextDriver = std::move(driver);
}

} // namespace rovan
