#include "HighlightsForm.h"

#include "capture/DateStamp.h"
#include "mainwindow/ColourOptions.h"
#include "mainwindow/Twips.h"
#include "store/DescriptionFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rovan {

static constexpr int kMaxNameLength = 30;

static void name(QWidget *widget, const QString &controlName)
{
    widget->setObjectName(controlName);
    widget->setAccessibleName(controlName);
}

QSize HighlightsForm::formSize()
{
    return {px(2520), px(2880)};
}

QSize HighlightsForm::frameSizeLike(const QWidget *window)
{
    return formSize() + window->frameGeometry().size() - window->geometry().size();
}

HighlightsForm::HighlightsForm(const QString &name, const HighlightRecord &record, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_name(name), m_record(record)
{
    rovan::name(this, QStringLiteral("HighlightsForm"));
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(formSize());

    m_focusHolder = new QWidget(this);
    m_focusHolder->setGeometry(0, 0, 1, 1);
    m_focusHolder->setFocusPolicy(Qt::StrongFocus);
    rovan::name(m_focusHolder, QStringLiteral("FocusHolder"));

    m_text = new QLineEdit(name.left(kMaxNameLength), this);
    m_text->setMaxLength(kMaxNameLength);
    m_text->setGeometry(twipsRect(120, 120, 2280, 312));
    m_text->installEventFilter(this);
    rovan::name(m_text, QStringLiteral("Text1"));

    m_bold = new QCheckBox(QStringLiteral(" Bold"), this);
    m_bold->setGeometry(twipsRect(120, 540, 1080, 288));
    m_bold->setChecked(record.bold != 0);
    rovan::name(m_bold, QStringLiteral("BoldCheck"));
    m_italic = new QCheckBox(QStringLiteral("Italic"), this);
    m_italic->setGeometry(twipsRect(1320, 540, 1080, 288));
    m_italic->setChecked(record.italic != 0);
    rovan::name(m_italic, QStringLiteral("ItalicCheck"));
    for (QCheckBox *check : {m_bold, m_italic})
        connect(check, &QCheckBox::clicked, m_focusHolder, qOverload<>(&QWidget::setFocus));

    auto *caption = new QLabel(QStringLiteral("Background Color"), this);
    caption->setGeometry(twipsRect(120, 900, 2280, 252));
    rovan::name(caption, QStringLiteral("BackgroundLabel"));

    m_colours = addColourOptions(this, {120, 1200});
    checkColourOption(m_colours, record.backColour);
    connect(m_colours, &QButtonGroup::buttonClicked, m_focusHolder, qOverload<>(&QWidget::setFocus));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setAutoDefault(false);
    ok->setGeometry(twipsRect(780, 2520, 960, 312));
    rovan::name(ok, QStringLiteral("OKBtn"));
    connect(ok, &QPushButton::clicked, this, &HighlightsForm::takeEdit);
    m_text->setFocus();
}

bool HighlightsForm::edit(QWidget *parent, const QPoint &topLeft, QString &name, HighlightRecord &record)
{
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
    if (const int index = m_colours->checkedId(); index >= 0)
        m_record.backColour = kHighlightColours[index];
    m_name = m_text->text();
    accept();
}

void HighlightsForm::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window is OK; F1's help window does not exist here.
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
    return QDialog::eventFilter(watched, event);
}

} // namespace rovan
