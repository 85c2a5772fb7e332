// The windows' library: its one entry point, which the program finds with
// dlsym when a window may be shown.

#include "forms/Startup.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int PelnorGuiMain(int argc, char* argv[])
{
    return RunWithWindows(argc, argv);
}
