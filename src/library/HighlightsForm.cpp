/*
 * Builds and runs the modal editor for a name and its highlight. The constructor fills a name box,
 * bold and italic boxes, a set of colour options and an OK button from the name and record it is
 * given. takeEdit is the one place that reads the controls back into m_name and m_record and
 * accepts; it is reached from OK and from Enter through keyPressEvent. The static edit shows the
 * form at a point and copies name() and record() back to the caller only when the form was
 * accepted.
 */
#include "HighlightsForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/ColourOptions.h"
#include "mainwindow/FieldLengthValidator.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"
#include "store/Catalogue.h"
#include "store/DescriptionFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rovan {

// The name box holds at most this many characters: a longer name is cut when loaded, and the box
// refuses further typing.
static constexpr int kMaxNameLength = 30;

QSize HighlightsForm::formSize()
{
    return {px(2520), px(2880)};
}

QSize HighlightsForm::frameSizeLike(const QWidget *window)
{
    // The frame's extra size is measured on window, whose frame already shows, and added to the
    // fixed client size. A window whose frame is 8 wider and 30 taller than its client area gives
    // formSize() plus (8, 30).
    return formSize() + window->frameGeometry().size() - window->geometry().size();
}

HighlightsForm::HighlightsForm(const QString &name, const HighlightRecord &record, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_name(name), m_record(record)
{
    setUpControl(this, {.objectName = "HighlightsForm", .spoken = "Name and highlight"});
    setWindowTitle(QLatin1String(kProgramTitle));
    // The same size that formSize reports, so the height from frameSizeLike matches the editor as
    // it shows.
    setFixedSize(formSize());

    // Holds the focus once a box or colour is clicked: Enter is OK from there.
    m_focusHolder = addControl(
        this, {.objectName = "FocusHolder", .geometry = QRect(0, 0, 1, 1), .spoken = "Name and highlight"});
    m_focusHolder->setFocusPolicy(Qt::StrongFocus);

    m_text = addControl<QLineEdit>(
        this, {.objectName = "Text1", .geometry = twipsRect(120, 120, 2280, 312), .spoken = "Name"});
    m_text->setText(name.left(kMaxNameLength));
    m_text->setMaxLength(kMaxNameLength);
    // Two bounds apply: the box's own maximum length and the validator's bound of
    // kCatalogueNameSize.
    m_text->setValidator(new FieldLengthValidator(kCatalogueNameSize, m_text));
    // Filtered so that eventFilter can select the whole name whenever the box takes the focus.
    m_text->installEventFilter(this);

    m_bold = addControl<QCheckBox>(
        this, {.objectName = "BoldCheck", .geometry = twipsRect(120, 540, 1080, 288), .caption = " Bold"});
    // Records hold bold and italic as integers, and any non-zero value shows as checked.
    m_bold->setChecked(record.bold != 0);
    m_italic = addControl<QCheckBox>(
        this,
        {.objectName = "ItalicCheck", .geometry = twipsRect(1320, 540, 1080, 288), .caption = "Italic"});
    m_italic->setChecked(record.italic != 0);
    for (QCheckBox *check : {m_bold, m_italic})
        connect(check, &QCheckBox::clicked, m_focusHolder, qOverload<>(&QWidget::setFocus));

    addControl<QLabel>(this, {.objectName = "BackgroundLabel",
                              .geometry = twipsRect(120, 900, 2280, 252),
                              .caption = "Background Color"});

    m_colours = addColourOptions(this, {120, 1200});
    checkColourOption(m_colours, record.backColour);
    connect(m_colours, &QButtonGroup::buttonClicked, m_focusHolder, qOverload<>(&QWidget::setFocus));

    auto *ok = addControl<QPushButton>(
        this, {.objectName = "OKBtn", .geometry = twipsRect(780, 2520, 960, 312), .caption = "OK"});
    // Not auto-default, so Enter is handled once, by keyPressEvent, rather than also by the
    // button.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &HighlightsForm::takeEdit);
    m_text->setFocus();
}

bool HighlightsForm::edit(QWidget *parent, const QPoint &topLeft, QString &name, HighlightRecord &record)
{
    // The form lives on the stack for this call only, so its results are read before it is
    // destroyed.
    HighlightsForm form(name, record, parent);
    form.move(topLeft);
    if (form.exec() != QDialog::Accepted)
        return false;
    name = form.name();
    record = form.record();
    return true;
}

void HighlightsForm::takeEdit()
{
    m_record.bold = m_bold->isChecked() ? 1 : 0;
    m_record.italic = m_italic->isChecked() ? 1 : 0;
    // checkedId gives -1 when no option is checked, and then the record keeps the colour it came
    // with. Otherwise the id is the index into kHighlightColours.
    if (const int index = m_colours->checkedId(); index >= 0)
        m_record.backColour = kHighlightColours[index];
    m_name = m_text->text();
    accept();
}

void HighlightsForm::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window is OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        takeEdit();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool HighlightsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The whole name is selected whenever the box takes the focus, also by a
    // click, whose press would place the cursor after the selection is made.
    if (watched == m_text && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_text, &QLineEdit::selectAll);
    // The event is always passed on, so the box still takes the focus in the usual way.
    return QDialog::eventFilter(watched, event);
}

} // namespace rovan
