// The program block's windows: which window is the main one in each mode,
// and the run from the Qt application to the final save. The program calls
// GuiMain; the tests make their windows with CreateForms, so both have the
// same order.
#pragma once

#include "platform/core/Start.h"

// Creates the three windows in the order that makes the mode's window the
// main one: the roster window in normal mode (the reminder window's "Run"
// hidden), the reminder window in alert mode; the roster window loads the
// start's data file. Needs the application object.
void CreateForms(const TStart& start);

// Makes the Qt application (waiting for a display that comes late), hands
// over to a run already working on the data file, creates the windows, runs
// the message loop and saves the roster once more at the end. The desktop
// may end the run at any moment (logging out, the display going away): what
// the user recorded is saved then too. Returns the exit status.
int GuiMain(int argc, char* argv[], const TStart& start);
