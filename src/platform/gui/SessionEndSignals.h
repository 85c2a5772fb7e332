// How the system itself tells a program that the session ends, for
// SessionEndWatch, which then ends the program through the application
// object's EndSession: on Linux the signals SIGTERM, SIGHUP and SIGINT, seen
// from the event loop; on Windows WM_ENDSESSION, after which the process may
// be ended at any moment, so the final save is made before it is answered.
#pragma once

class QObject;

namespace platform {

// Watches until UnwatchSignals; what the watch needs lives in `watchers`.
// `saveNow` makes the final save at once, for a system that does not wait.
void WatchSignals(QObject* watchers, void (*saveNow)());
void UnwatchSignals();

} // namespace platform
