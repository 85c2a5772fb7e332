// Windows hands the foreground only to the program the user last started,
// or to one it passed that right on to: the second start does so
// (AllowSetForegroundWindow) before it asks, so this program may take it.
#include "platform/gui/WindowActivation.h"

#include "platform/core/windows/WindowsApi.h"

#include <QWidget>

namespace platform {

void ActivateOnRequest(QWidget* window)
{
    window->raise();
    window->activateWindow();
    ::SetForegroundWindow(reinterpret_cast<HWND>(window->winId()));
}

} // namespace platform
