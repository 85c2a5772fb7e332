// The program block: decides once per start what the start is (the mode,
// from the command line as typed), ends an alert start with nobody due after
// rewriting the data file, without a display or a window, and hands every
// other start to the windows. Qt Core alone, so that the program can leave
// its windows' library unloaded until it needs it.
#pragma once

#include "platform/core/Start.h"

#include <string>

// The alert switch "-m", in any letter case, as the first or second argument
// after the program's name.
TStartMode StartModeOf(int argc, char* argv[]);

// The data file: pelnor.txt in the program's folder (a link to the program
// leads to the folder of the real file), or in the folder its pelnor.ini
// names.
std::string ProgramDataFile();

// Runs the program on its command line, calling `gui` only when a window may
// be shown. Returns the exit status.
int ProgramMain(int argc, char* argv[], GuiMainFunction gui);
