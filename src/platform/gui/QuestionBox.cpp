#include "platform/gui/QuestionBox.h"

#include <QMessageBox>

namespace platform {

namespace {
QuestionBoxHook& Hook()
{
    static QuestionBoxHook hook;
    return hook;
}
} // namespace

bool AskYesNo(const QString& text, const QString& title)
{
    if (Hook())
        return Hook()(text, title);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("QuestionBox"));
    // Questions quote file names: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SetQuestionBoxHook(QuestionBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
