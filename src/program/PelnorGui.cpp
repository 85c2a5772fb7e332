// The windows' library: its one entry point, which the program finds with
// dlsym when a window may be shown. The library links its own copy of the
// core and of the platform's Qt Core side; only this entry point is seen from
// outside, so nothing of the program's copy stands in for them.

#include "forms/Startup.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int PelnorGuiMain(int argc, char* argv[], const TStart& start)
{
    return GuiMain(argc, argv, start);
}
