// The running program's folder as the system itself tells it, known before
// any Qt application object exists (the program block decides the data file
// first).
#pragma once

#include <string>

namespace platform {

// With a trailing separator, as bytes for the file calls; empty where the
// system cannot tell.
std::string ProgramDirFromSystem();

} // namespace platform
