// No hand-over on Windows yet: a later start waits for the lock and ends
// without touching the file.
#include "platform/core/SingleRun.h"

namespace platform {

SingleRun::~SingleRun() = default;
void SingleRun::Listen() {}
void SingleRun::Accept() {}
void SingleRun::Serve(int) {}
bool SingleRun::AskToShow(const QString&) { return false; }

} // namespace platform
