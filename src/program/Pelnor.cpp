// The program: the program block (Program.cpp) with the windows' part,
// GuiMain, loaded from the library beside the program only when it is needed. The
// windows are in src/forms; their order and run in forms/Startup.cpp.

#include "program/Program.h"

#include "platform/core/GuiLibrary.h"

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(PELNOR_GUI_LINKED)
#include "forms/Startup.h"
#endif

namespace {

int RunGuiMain(int argc, char* argv[], const TStart& start)
{
#if defined(PELNOR_GUI_LINKED)
    return GuiMain(argc, argv, start);
#else
    std::string error;
    const auto gui = reinterpret_cast<GuiMainFunction>(
        platform::LoadGuiMain(PELNOR_GUI_LIBRARY, "PelnorGuiMain", error));
    if (!gui) {
        std::fprintf(stderr,
                     "pelnor: cannot show its windows: %s\n"
                     "pelnor: " PELNOR_GUI_LIBRARY " belongs in the program's folder; install Pelnor again.\n",
                     error.c_str());
        return 2;
    }
    return gui(argc, argv, start);
#endif
}

} // namespace

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // The data file is read and written whole through buffers of its size.
    // Kept in the heap rather than mapped afresh for each and handed back
    // after, they are not faulted in page by page every time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    return ProgramMain(argc, argv, RunGuiMain);
}
