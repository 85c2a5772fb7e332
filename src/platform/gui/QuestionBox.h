// A question the user answers with Yes or No before the program goes on.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// Shows the question with a question icon, Yes and No; Enter says Yes, Esc
// and the close box say No. True for Yes.
bool AskYesNo(const QString& text, const QString& title);

// Tells the user something they need only read: an information icon and OK.
void Inform(const QString& text, const QString& title);

// Tests can answer in place of the user (an information's answer is not
// used). An empty hook restores the real box.
using QuestionBoxHook = std::function<bool(const QString& text, const QString& title)>;
void SetQuestionBoxHook(QuestionBoxHook hook);

} // namespace platform
