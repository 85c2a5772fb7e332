#include "platform/gui/Guard.h"

#include "platform/core/MessageText.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/Run.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

namespace platform {

void ReportCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            if (TRun* run = TRun::Current())
                run->ShowException(error);
            else
                ShowErrorBox(ErrorBoxText(ErrorText(error)), QString(), ExceptionDescription(error));
        } catch (...) {
            if (TRun* run = TRun::Current())
                run->ShowError(QCoreApplication::translate("platform::Guard", "Unknown exception"));
            else
                ShowErrorBox(ErrorBoxText(QCoreApplication::translate("platform::Guard", "Unknown exception")), QString());
        }
    } catch (...) {
        // Showing the box itself failed (out of memory); nothing is left to tell.
    }
}

} // namespace platform
