// Bringing a window of this program to the front when the user asked for it
// from outside, as by starting the program a second time.
#pragma once

class QWidget;

namespace platform {

// Raises `window` and asks the window system to make it the active window.
// Under X11 the request is made as a taskbar makes it: window managers
// refuse an application's own request to take the focus from another
// program, and here the user's own start is what asks.
void ActivateOnRequest(QWidget* window);

} // namespace platform
