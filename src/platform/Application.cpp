#include "Application.h"

#include "Environment.h"
#include "ErrorBox.h"
#include "Form.h"

#include <QApplication>
#include <QFileInfo>

namespace platform {

TApplication* Application = nullptr;

TApplication::TApplication()
    : title_(TitleFromExecutable(QCoreApplication::applicationFilePath()))
{
    Application = this;
}

TApplication::~TApplication()
{
    while (!forms_.empty())
        forms_.pop_back();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // Only Terminate ends the loop; a hidden last window must not.
    QApplication::setQuitOnLastWindowClosed(false);
    WatchLocaleChanges();
}

void TApplication::Adopt(TForm* form)
{
    forms_.emplace_back(form);
    if (!mainForm_)
        mainForm_ = form;
    form->DoCreate();
}

void TApplication::ForgetFailedCloses() noexcept
{
    for (const auto& form : forms_)
        form->ForgetFailedClose();
}

void TApplication::Run()
{
    if (!terminated_ && mainForm_)
        mainForm_->Show();
    QEventLoop loop;
    loop_ = &loop;
    if (!terminated_)
        loop.exec();
    loop_ = nullptr;
}

void TApplication::Terminate()
{
    terminated_ = true;
    emit Terminating();
    if (loop_)
        loop_->quit();
}

void TApplication::ShowException(const std::exception& error) const
{
    ShowErrorBox(ErrorBoxText(ExceptionMessage(error)), title_);
}

QString TApplication::TitleFromExecutable(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const auto dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void ReportCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            if (Application)
                Application->ShowException(error);
            else
                ShowErrorBox(ErrorBoxText(ExceptionMessage(error)), QString());
        } catch (...) {
            const QString title = Application ? Application->Title() : QString();
            ShowErrorBox(ErrorBoxText(QStringLiteral("Unknown exception")), title);
        }
    } catch (...) {
        // Showing the box itself failed (out of memory); nothing is left to tell.
    }
}

} // namespace platform
