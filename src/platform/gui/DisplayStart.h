// Reaching the display at start-up. Qt ends the process from inside the
// QApplication constructor when its platform plugin cannot start; these calls
// bracket that constructor so that the user learns why in a line or two, and
// so that a display that refuses a connection for a moment (as at logon, when
// every autostart program connects at once) or that comes up a little after
// the program is still reached.
#pragma once

#include <functional>

namespace platform {

// Before QApplication is constructed: keeps the command line (to start
// afresh with, as typed, since Qt takes its own options out) and watches
// what Qt says while it starts. Should Qt fail to reach the display, the
// program starts afresh (nothing has been read or written yet) after a short,
// growing pause, until a few seconds after the first attempt; after that, or
// for any other failure, it says why on stderr and ends with status 2.
// From here on, a connection closed by its other end (the display's) is a
// failed write, never SIGPIPE. `beforeLeaving` runs just before the process
// is replaced or ended that way: what it holds must not outlive it.
void BeginDisplayStart(int argc, char* argv[], std::function<void()> beforeLeaving);

// After QApplication is constructed: Qt's messages go their usual way again,
// those of the start included.
void EndDisplayStart();

} // namespace platform
