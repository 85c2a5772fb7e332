// The program's windows are in a library of their own beside the program,
// loaded only once a window may be shown: a start that shows nothing (the
// daily check with nobody due) then never loads Qt's GUI libraries, which
// cost more than all its own work.
#pragma once

#include <string>

namespace platform {

// Loads the library `file` from the program's own folder (never from a
// search path, nor the current folder) and returns the address of its
// function `entry`, for the caller to call as the type it knows; nullptr if
// either is missing, with the system's reason in `error`.
void* LoadGuiMain(const char* file, const char* entry, std::string& error);

} // namespace platform
