// What the program block hands its windows: the start it decided once, and
// the type of the windows' entry point. Here, below both, so that each side
// sees it without seeing the other.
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
