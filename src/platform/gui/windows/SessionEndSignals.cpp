// No end-of-session signals are watched on Windows yet; the session
// manager's request to save and the save on exit still hold.
#include "platform/gui/SessionEndSignals.h"

namespace platform {

void WatchSignals(QObject*) {}
void UnwatchSignals() {}

} // namespace platform
