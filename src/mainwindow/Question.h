#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace rovan {

class AttentionSound;

// A Yes/No question in a modal message box, after the attention sound.
// True for Yes.
bool askYesNo(QWidget *parent, AttentionSound &sound, const QString &title, const QString &text);

// For tests: the next question is answered at once with this answer, without
// showing a box.
void answerNextQuestion(bool yes);

// The text of the last question asked, for tests.
QString lastQuestion();

} // namespace rovan
