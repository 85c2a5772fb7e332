// The program block: an alert start with nobody due ends after rewriting
// the data file, without a display or a window; every other start goes on
// to the windows. Qt Core alone, so that the program can leave its windows'
// library unloaded until it needs it.
#pragma once

#include "platform/core/GuiLibrary.h"

// Runs the program on its command line; `windows` is the windows' part
// (RunWithWindows), called only when a window may be shown. Returns the exit
// status.
int ProgramMain(int argc, char* argv[], platform::GuiMain windows);
