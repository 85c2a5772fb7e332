// No second attempt on Windows: its display is there before any program
// starts. Nor is there a signal for a broken connection.
#include "platform/gui/DisplayStartSystem.h"

namespace platform {

void StartProgramAgain(const std::vector<std::string>&, const std::string&, const std::string&) {}

void IgnoreBrokenConnections() {}

} // namespace platform
