#include "forms/Startup.h"

#include "forms/EditFormU.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/PathBytes.h"
#include "platform/core/SingleRun.h"
#include "platform/gui/Application.h"
#include "platform/gui/DisplayStart.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/SessionEnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>

using namespace platform;

namespace {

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

void CreateForms(const TStart& start)
{
    Application->Initialize();
    TMainForm::DataPath = start.DataPath;
    if (start.Mode == TStartMode::Alert) {
        Application->CreateForm(MessForm);
        Application->CreateForm(MainForm);
    } else {
        Application->CreateForm(MainForm);
        Application->CreateForm(MessForm);
        MessForm->RunButton->setVisible(false);
    }
    Application->CreateForm(EditForm);
}

int GuiMain(int argc, char* argv[], const TStart& start)
{
    // A start afresh (for a display that comes late) must not find the data
    // file locked by the process it replaces.
    BeginDisplayStart(argc, argv, [lock = start.DataLock] {
        if (lock)
            lock->unlock();
    });
    QApplication qtApplication(argc, argv);
    EndDisplayStart();
    TApplication application;

    // Before anything reads or writes the data file: a run already working
    // on it shows its window instead, and this start ends.
    const SingleRun single(PathText(start.DataPath), start.DataLock,
                           [] { return Application->BringToFront(); });
    switch (single.Result()) {
    case SingleRun::Outcome::First:
        break;
    case SingleRun::Outcome::HandedOver:
        return 0;
    case SingleRun::Outcome::NoAnswer: {
        // Said in a box as well: a start from the menu has no terminal.
        const QString message = QStringLiteral(
            "Another Pelnor works on this data file but does not answer; nothing was read or written.");
        std::fprintf(stderr, "pelnor: %s\n", qPrintable(message));
        std::fflush(stderr);
        Application->ShowError(message);
        return 1;
    }
    }

    CreateForms(start);
    {
        const SessionEndWatch watch(SaveForTheDesktop);
        Application->Run();
    }
    return FinalSave();
}
