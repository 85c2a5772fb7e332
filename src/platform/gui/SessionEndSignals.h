// How the system itself tells a program that the session ends, for
// SessionEndWatch: on Linux the signals SIGTERM, SIGHUP and SIGINT, which end
// the program through the application object's EndSession from the event
// loop.
#pragma once

class QObject;

namespace platform {

// Watches until UnwatchSignals; what the watch needs lives in `watchers`.
void WatchSignals(QObject* watchers);
void UnwatchSignals();

} // namespace platform
