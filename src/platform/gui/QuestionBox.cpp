#include "platform/gui/QuestionBox.h"

#include <QMessageBox>

namespace platform {

namespace {
QuestionBoxHook& Hook()
{
    static QuestionBoxHook hook;
    return hook;
}
// Orca reads a message box by its name and leaves out a text of several
// lines: the name carries the text.
void SayWithTitle(QMessageBox& box, const QString& text, const QString& title)
{
    box.setAccessibleName(title + QStringLiteral(": ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}
} // namespace

bool AskYesNo(const QString& text, const QString& title)
{
    if (Hook())
        return Hook()(text, title);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("QuestionBox"));
    SayWithTitle(box, text, title);
    // Questions quote file names: never markup.
    box.setTextFormat(Qt::PlainText);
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
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("InformationBox"));
    SayWithTitle(box, text, title);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SetQuestionBoxHook(QuestionBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
