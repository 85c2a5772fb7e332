#include "platform/gui/Run.h"

#include "platform/core/MessageText.h"
#include "platform/gui/ErrorBox.h"

#include <QEventLoop>

#include <cstdio>

namespace platform {

namespace {
TRun* current = nullptr;
} // namespace

TRun* TRun::Current() noexcept
{
    return current;
}

TRun::TRun(const QString& title) : title_(title)
{
    current = this;
}

TRun::~TRun()
{
    if (current == this)
        current = nullptr;
}

void TRun::Terminate()
{
    terminated_ = true;
    emit Terminating();
    if (loop_)
        loop_->quit();
}

void TRun::ShowException(const std::exception& error)
{
    ShowError(ErrorText(error), ExceptionDescription(error));
}

void TRun::ShowError(const QString& message, const QString& description)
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

} // namespace platform
