#include "platform/gui/Application.h"

#include "platform/core/Environment.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/Form.h"
#include "platform/gui/WindowActivation.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <utility>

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

void TApplication::EndSession()
{
    if (std::exchange(endingSession_, true))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            box->done(QMessageBox::Ok);
    }
    if (terminated_ || !mainForm_)
        return;
    TForm* closing = WorkingWindow();
    Guarded([closing] { closing->Close(); });
    if (!terminated_)
        Terminate();
}

TForm* TApplication::WorkingWindow() const
{
    if (!mainForm_ || mainForm_->isVisible())
        return mainForm_;
    for (const auto& form : forms_) {
        if (form->isVisible() && !form->Modal())
            return form.get();
    }
    return mainForm_;
}

bool TApplication::BringToFront()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = WorkingWindow();
    if (!window || !window->isVisible() || terminated_)
        return false;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    ActivateOnRequest(window);
    return true;
}

void TApplication::ShowException(const std::exception& error)
{
    ShowError(ExceptionMessage(error), ExceptionDescription(error));
}

void TApplication::ShowError(const QString& message, const QString& description)
{
    const QString text = ErrorBoxText(message);
    if (endingSession_) {
        sessionEndFailed_ = true;
        std::fprintf(stderr, "%s: %s\n", qPrintable(title_), qPrintable(text));
        std::fflush(stderr);
        return;
    }
    ShowErrorBox(text, title_, description);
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

} // namespace platform
