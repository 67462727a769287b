/*
 * Modal Yes/No and OK boxes, with a one-shot answer that lets tests skip the box.
 * answerNextQuestion stores an answer in g_nextAnswer; takeNextAnswer records the question's text
 * and empties g_nextAnswer, so a stored answer serves exactly one question. Every question is
 * recorded for lastQuestion, whether or not a box is then shown.
 */
#include "Question.h"

#include "capture/DateStamp.h"
#include "platform/AttentionSound.h"

#include <QMessageBox>

namespace rovan {

namespace {
std::optional<bool> g_nextAnswer;
QString g_lastQuestion;
} // namespace

bool askYesNo(QWidget *parent, AttentionSound &sound, const QString &title, const QString &text)
{
    sound.play();
    // The sound plays even when a test's answer stands in for the box.
    if (const std::optional<bool> answer = takeNextAnswer(text))
        return *answer;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText); // the text may quote a name the user gave
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void tellOrRecord(QWidget *parent, const QString &message, QStringList *sink)
{
    if (sink) {
        sink->append(message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QLatin1String(kProgramTitle), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<bool> takeNextAnswer(const QString &question)
{
    g_lastQuestion = question;
    return std::exchange(g_nextAnswer, std::nullopt);
}

void answerNextQuestion(bool yes)
{
    g_nextAnswer = yes;
}

QString lastQuestion()
{
    return g_lastQuestion;
}

} // namespace rovan
