#include "program/Program.h"

#include "platform/core/ConflictCopyFiles.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Environment.h"
#include "platform/core/PathBytes.h"
#include "platform/core/RosterStore.h"
#include "platform/core/SingleRun.h"
#include "roster/Reminder.h"
#include "roster/Roster.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <string>
#include <vector>

using namespace platform;

namespace {

// An alert start with nobody due shows nothing and only rewrites the data
// file, twice, as the windows would (the reminder window's close, then the
// final save). Returns false, having written nothing, wherever the windows
// have more to do: a load error to report, somebody due, another run to hand
// over to. The lock it took then goes on to the windows in `start`.
bool QuietAlertStart(int argc, char* argv[], TStart& start)
{
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const QCoreApplication core(count, arguments.data());
    TRosterStore store(start.DataPath);
    start.DataLock = SingleRun::TryLock(PathText(store.Path()));
    if (!start.DataLock)
        return false;
    try {
        roster::TRoster persons;
        store.Load(persons);
        // A conflict copy beside the file is asked about, as at any start.
        if (!roster::PersonsToRemind(persons, CurrentClock().Now()).empty() || !ConflictCopiesOf(store.Path()).empty())
            return false;
        store.Save(persons);
        store.Save(persons);
        return true;
    } catch (const std::exception&) {
        // The windows read the file again and report what failed.
        return false;
    }
}

} // namespace

TStartMode StartModeOf(int argc, char* argv[])
{
    // Read before Qt takes out the options it handles itself (such as
    // -style), which would shift the others.
    const auto isSwitch = [argc, argv](int index) {
        return index < argc && LowerCase(QString::fromLocal8Bit(argv[index])) == QStringLiteral("-m");
    };
    return isSwitch(1) || isSwitch(2) ? TStartMode::Alert : TStartMode::Normal;
}

std::string ProgramDataFile()
{
    return DataFileOfProgram(ExecutableDir());
}

int ProgramMain(int argc, char* argv[], GuiMainFunction gui)
{
    TStart start{StartModeOf(argc, argv), ProgramDataFile(), nullptr};
    if (start.Mode == TStartMode::Alert && QuietAlertStart(argc, argv, start))
        return 0;
    return gui(argc, argv, start);
}
