// The program block: picks the mode from the command line, creates the
// windows in the order that makes the mode's window the main one, runs the
// message loop and saves the roster once more at the end. The desktop may end
// the run at any moment (logging out, the display going away): what the user
// recorded is saved then too.

#include "EditFormU.h"
#include "MainFormU.h"
#include "MessFormU.h"

#include "Application.h"
#include "DisplayStart.h"
#include "Environment.h"
#include "ErrorBox.h"
#include "SessionEnd.h"
#include "SingleRun.h"

#include "FileStore.h"
#include "RosterFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace platform;

namespace {

bool IsAlertSwitch(const QStringList& args, int index)
{
    const QString arg = index < args.size() ? args[index] : QString();
    return LowerCase(arg) == QStringLiteral("-m");
}

bool IsAlertMode(const QStringList& args)
{
    return IsAlertSwitch(args, 0) || IsAlertSwitch(args, 1);
}

// A save the desktop asks for, or one made as the display goes away: nobody
// may be left to read a box, so a failure goes to stderr.
void SaveForTheDesktop()
{
    try {
        MainForm->SaveFile();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pelnor: %s\n", qPrintable(ErrorBoxText(ExceptionMessage(error))));
        std::fflush(stderr);
    }
}

// An alert start with nobody due shows nothing and only rewrites the data
// file, twice, as the full start does (the reminder window's close, then the
// final save). Done without a display or a window, it costs next to nothing,
// and a daily or logon check can run it freely. Returns false, having
// written nothing, wherever the full start has more to do: a load error to
// report, somebody due, another run to hand over to.
bool QuietAlertStart(int argc, char* argv[])
{
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const QCoreApplication core(count, arguments.data());
    const std::string path = TMainForm::DataFilePath();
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
        // The full start reads the file again and reports what failed.
        return false;
    }
}

int FinalSave()
{
    try {
        MainForm->SaveFile();
        return Application->SessionEndFailed() ? 1 : 0;
    } catch (const std::exception& error) {
        if (Application->EndingSession())
            Application->ShowException(error);
        else
            ShowApplicationError(error, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                 reinterpret_cast<const void*>(&FinalSave));
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // The data file is read and written whole, twice per run, through buffers
    // of its size. Kept in the heap rather than mapped afresh for each and
    // handed back after, they are not faulted in page by page every time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    KeepCommandLine(argc, argv);
    const bool alert = IsAlertMode(CommandLineArguments());
    if (alert && QuietAlertStart(argc, argv))
        return 0;
    BeginDisplayStart(argc, argv);
    QApplication qtApplication(argc, argv);
    EndDisplayStart();
    TApplication application;

    // Before anything reads or writes the data file: a run already working
    // on it shows its window instead, and this start ends.
    const SingleRun single(QFile::decodeName(TMainForm::DataFilePath().c_str()),
                           [] { return Application->BringToFront(); });
    switch (single.Result()) {
    case SingleRun::Outcome::First:
        break;
    case SingleRun::Outcome::HandedOver:
        return 0;
    case SingleRun::Outcome::NoAnswer:
        std::fputs("pelnor: another Pelnor works on this data file but does not answer; "
                   "nothing was read or written.\n", stderr);
        return 1;
    }

    Application->Initialize();
    if (alert) {
        Application->CreateForm(MessForm);
        Application->CreateForm(MainForm);
    } else {
        Application->CreateForm(MainForm);
        Application->CreateForm(MessForm);
        MessForm->RunButton->setVisible(false);
    }
    Application->CreateForm(EditForm);
    {
        const SessionEndWatch watch(SaveForTheDesktop);
        Application->Run();
    }
    return FinalSave();
}
