// The program: an alert start with nobody due ends here, having only
// rewritten the data file; every other start goes on to the windows
// (PelnorGui.cpp), which live in a library loaded only then. This file uses
// Qt Core alone, so that the daily and logon checks cost next to nothing.

#include "Environment.h"
#include "FileStore.h"
#include "GuiLibrary.h"
#include "SingleRun.h"

#include "RosterFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace platform;

#if defined(PELNOR_GUI_LINKED)
extern "C" int PelnorGuiMain(int argc, char* argv[]);
#endif

namespace {

// An alert start with nobody due shows nothing and only rewrites the data
// file, twice, as the windows would (the reminder window's close, then the
// final save). Returns false, having written nothing, wherever the windows
// have more to do: a load error to report, somebody due, another run to hand
// over to.
bool QuietAlertStart(int argc, char* argv[])
{
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const QCoreApplication core(count, arguments.data());
    const std::string path = DataFilePath();
    const auto lock = SingleRun::TryLock(QFile::decodeName(path.c_str()));
    if (!lock)
        return false;
    try {
        roster::TRoster persons;
        std::string unread;
        roster::ReadRoster(ReadWholeFile(path), CurrentFormats(), persons, unread);
        const roster::DaySerial now = CurrentClock().Now();
        for (std::size_t i = 0; i < persons.Count(); ++i) {
            if (roster::IsDue(persons[i], now))
                return false;
        }
        const std::string bytes = roster::WriteRoster(persons, CurrentFormats(), unread);
        ReplaceFile(path, bytes);
        ReplaceFile(path, bytes);
        return true;
    } catch (const std::exception&) {
        // The windows read the file again and report what failed.
        return false;
    }
}

int RunWindows(int argc, char* argv[])
{
#if defined(PELNOR_GUI_LINKED)
    return PelnorGuiMain(argc, argv);
#else
    std::string error;
    const GuiMain guiMain = LoadGuiMain(PELNOR_GUI_LIBRARY, "PelnorGuiMain", error);
    if (!guiMain) {
        std::fprintf(stderr,
                     "pelnor: cannot show its windows: %s\n"
                     "pelnor: " PELNOR_GUI_LIBRARY " belongs in the program's folder; install Pelnor again.\n",
                     error.c_str());
        return 2;
    }
    return guiMain(argc, argv);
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
    KeepCommandLine(argc, argv);
    if (AlertSwitchGiven() && QuietAlertStart(argc, argv))
        return 0;
    return RunWindows(argc, argv);
}
