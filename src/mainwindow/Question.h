#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace rovan {

class AttentionSound;

// A Yes/No question in a modal message box, after the attention sound.
// True for Yes.
bool askYesNo(QWidget *parent, AttentionSound &sound, const QString &title, const QString &text);

// A message in a modal box with an OK button, titled with the program's
// title; shown as plain text. With a sink (a test's) it is recorded there
// instead.
void tellOrRecord(QWidget *parent, const QString &message, QStringList *sink);

// For tests: the next question is answered at once with this answer, without
// showing a box.
void answerNextQuestion(bool yes);

// The text of the last question asked, for tests.
QString lastQuestion();

// For question windows of their own: the answer a test gave for the next
// question, once, and the question's text recorded.
std::optional<bool> takeNextAnswer(const QString &question);

} // namespace rovan
