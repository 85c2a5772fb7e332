#include "platform/gui/WindowActivation.h"

#include <QWidget>

namespace platform {

void ActivateOnRequest(QWidget* window)
{
    window->raise();
    window->activateWindow();
}

} // namespace platform
