// The program block: decides once per start what the start is (the mode,
// from the command line as typed), ends an alert start with nobody due after
// rewriting the data file, without a display or a window, and hands every
// other start to the windows. Qt Core alone, so that the program can leave
// its windows' library unloaded until it needs it.
#pragma once

#include <memory>
#include <string>

class QLockFile;

// Normal: the roster window is the main one. Alert ("-m"): the reminder
// window is, and the program ends unseen when nobody is due.
enum class TStartMode { Normal, Alert };

// What the program block decides once per start, for the windows.
struct TStart {
    TStartMode Mode = TStartMode::Normal;
    std::string DataPath;  // the data file, as bytes for the file calls
    // The data file's lock where this start already took it (an alert start
    // that found somebody due); null where the windows settle it themselves.
    std::shared_ptr<QLockFile> DataLock;
};

// The windows' part of the program, GuiMain in forms/Startup.h, reached in a
// library of its own (PelnorGuiMain) or linked in.
using GuiMainFunction = int (*)(int argc, char* argv[], const TStart& start);

// The alert switch "-m", in any letter case, as the first or second argument
// after the program's name.
TStartMode StartModeOf(int argc, char* argv[]);

// The data file: pelnor.txt in the program's folder (a link to the program
// leads to the folder of the real file).
std::string DataFileBesideProgram();

// Runs the program on its command line, calling `gui` only when a window may
// be shown. Returns the exit status.
int ProgramMain(int argc, char* argv[], GuiMainFunction gui);
