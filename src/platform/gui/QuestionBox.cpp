#include "platform/gui/QuestionBox.h"

#include "platform/gui/BoxText.h"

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
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("QuestionBox"));
    SetBoxText(box, text, title);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Inform(const QString& text, const QString& title)
{
    if (Hook()) {
        Hook()(text, title);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("InformationBox"));
    SetBoxText(box, text, title);
    box.exec();
}

void SetQuestionBoxHook(QuestionBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
