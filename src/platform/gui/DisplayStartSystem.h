// What the display start asks of the system, for DisplayStart.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Replaces this process with the program started afresh with `arguments`
// and the environment entry `variable`=`value` added; returns only when that
// cannot be done.
void StartProgramAgain(const std::vector<std::string>& arguments, const std::string& variable,
                       const std::string& value);

// A connection closed by its other end becomes a failed write, never a
// signal that ends the process.
void IgnoreBrokenConnections();

} // namespace platform
