/*
 * Builds a non-modal top-level window that deletes itself when closed. It holds a left column of
 * question labels under bold headings, ending in a "Click here" link, beside a fixed-size pale
 * help area whose HelpLabel holds the answer text. Each question label is named "Label1(n)" and
 * carries n as its helpKey property, n being the faqAnswer key, and question() finds a label again
 * by that name. A left click on the link emits manualRequested and closes the window, as Esc does
 * without the signal.
 */
#include "FAQForm.h"

#include "capture/DateStamp.h"
#include "help/HelpArea.h"
#include "help/HelpTables.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace rovan {

namespace {

constexpr int kWidthTwips = 9240;
constexpr int kHeightTwips = 4296;
constexpr QRgb kLinkColour = 0xFF0000C0; // &H00C00000

QFont boldFont(QFont font)
{
    font.setBold(true);
    font.setPointSizeF(kHelpTitlePoints);
    return font;
}

} // namespace

FAQForm::FAQForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setUpControl(this, {.objectName = "FAQForm", .spoken = "Questions and answers"});
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    // Every close, whether from Esc, the link or the title bar, destroys the window, so no pointer
    // to it may be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(90), px(42), px(42), px(42));
    layout->setSpacing(px(90));
    // Stretch 1 gives the question column whatever width the fixed-size help area leaves.
    layout->addWidget(buildQuestions(), 1);
    layout->addWidget(buildHelpArea());
}

QWidget *FAQForm::buildQuestions()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(45));
    // Both lambdas capture side and column by reference, and they run only inside this function
    // while those locals exist.
    const auto heading = [&](const char *name, const char *caption) {
        auto *label =
            addControl<QLabel>(side, {.objectName = QLatin1String(name), .caption = QLatin1String(caption)});
        label->setFont(boldFont(label->font()));
        column->addWidget(label);
    };
    const auto questions = [&](const QList<FaqQuestion> &list) {
        for (const FaqQuestion &faq : list) {
            auto *label = addControl<QLabel>(
                side, {.objectName = QStringLiteral("Label1(%1)").arg(faq.number), .caption = faq.question});
            label->setWordWrap(true);
            // The answer's key is the question's number.
            label->setProperty("helpKey", QString::number(faq.number));
            column->addWidget(label);
        }
    };
    heading("HowDoILabel", "How do I:-");
    questions(howDoIQuestions());
    heading("FaqLabel", "FAQ");
    questions(faqQuestions());
    // The stretch pushes the last heading and the link line to the bottom of the column.
    column->addStretch(1);
    heading("NotAnsweredLabel", "If your question is not answered:");
    auto *line = new QHBoxLayout;
    line->setSpacing(px(60));
    m_link = addControl<QLabel>(side, {.objectName = "ClickHere", .caption = "Click here"});
    m_link->setFont(boldFont(m_link->font()));
    QPalette blue = m_link->palette();
    blue.setColor(QPalette::WindowText, QColor(kLinkColour));
    m_link->setPalette(blue);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->installEventFilter(this);
    line->addWidget(m_link);
    auto *rest =
        addControl<QLabel>(side, {.objectName = "HtmlLabel", .caption = "for the main help in HTML"});
    rest->setFont(boldFont(rest->font()));
    line->addWidget(rest, 1);
    column->addLayout(line);
    return side;
}

QWidget *FAQForm::buildHelpArea()
{
    auto *help = addControl(this, {.objectName = "HelpFrame", .spoken = "Answer"});
    help->setFixedSize(px(5124), px(4212));
    fillBackground(help, QColor(kHelpAreaColour));
    auto *text = addControl<QLabel>(help, {.objectName = "HelpLabel", .spoken = "Answer text"});
    // The label sits 90 twips inside each edge of the 5124 by 4212 frame, hence the 180 taken off
    // each size.
    text->setGeometry(twipsRect(90, 90, 5124 - 180, 4212 - 180));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return help;
}

QLabel *FAQForm::question(int number) const
{
    // Returns nullptr for a number in neither list, such as 11.
    return findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(number));
}

void FAQForm::keyPressEvent(QKeyEvent *event)
{
    // QWidget has no Esc handling of its own, unlike QDialog, so closing on Esc is done here.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FAQForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit manualRequested();
        // With WA_DeleteOnClose the deletion waits for the event loop, so returning true after
        // close still runs on an existing object.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rovan
