#include "forms/Startup.h"

#include "forms/EditFormU.h"
#include "forms/ImportFormU.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "platform/core/Leftover.h"
#include "platform/core/MessageText.h"
#include "platform/core/PathBytes.h"
#include "platform/core/SingleRun.h"
#include "platform/gui/Application.h"
#include "platform/gui/DisplayStart.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/QuestionBox.h"
#include "platform/gui/SessionEnd.h"
#include "platform/gui/Translations.h"
#include "roster/Calendar.h"
#include "roster/DateText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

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
        std::fprintf(stderr, "pelnor: %s\n", qPrintable(ErrorBoxText(ErrorText(error))));
        std::fflush(stderr);
    }
}

// The question a start asks where the data file is gone but a save's
// leftover beside it may hold the user's last roster.
QString LeftoverQuestion(const TLeftover& leftover, const std::string& dataPath)
{
    const QDate day = leftover.Saved.date();
    const QString date = QString::fromStdString(
        roster::DateToLongText(roster::EncodeDaySerial(day.year(), day.month(), day.day(), 0, 0, 0, 0), CurrentFormats()));
    const QString time = QLocale::system().toString(leftover.Saved.time(), QLocale::ShortFormat);
    const QString dataName = QFileInfo(PathText(dataPath)).fileName();
    const QString shownPath = QDir::toNativeSeparators(PathText(leftover.Path));
    QString text = QCoreApplication::translate("Startup",
                                               "%1 is missing, but this file beside it holds a roster saved on %2 at "
                                               "%3, %n persons: most likely your last saved roster, left by a save "
                                               "that was cut off.\n\n%4",
                                               nullptr, PluralCount(leftover.Persons))
                       .arg(dataName, date, time, shownPath);
    if (leftover.Others > 0)
        text += u'\n'
            + QCoreApplication::translate("Startup", "(%n older such files beside it stay as they are.)", nullptr,
                                          PluralCount(leftover.Others));
    return text + QStringLiteral("\n\n")
        + QCoreApplication::translate("Startup",
                                      "Use it as your data file? Yes renames it to %1. No changes nothing and ends "
                                      "Pelnor; to use that file later, rename it to %1 yourself.")
              .arg(dataName);
}

enum class LeftoverOutcome { NoneOrUsed, Declined, Failed };

// Where the data file is gone and a leftover may hold the last roster, the
// user decides before anything reads or writes: with Yes it becomes the data
// file again, unchanged; with No nothing changes and the start ends, so that
// no save puts an empty roster in its place.
LeftoverOutcome OfferLeftover(const std::string& dataPath)
{
    const std::optional<TLeftover> leftover = LeftoverOfMissingFile(dataPath);
    if (!leftover)
        return LeftoverOutcome::NoneOrUsed;
    if (!AskYesNo(LeftoverQuestion(*leftover, dataPath), Application->Title()))
        return LeftoverOutcome::Declined;
    try {
        RenameToNew(leftover->Path, dataPath);
        return LeftoverOutcome::NoneOrUsed;
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return LeftoverOutcome::Failed;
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
    Application->CreateForm(ImportForm);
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
    LoadTranslations();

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
        const QString message = QCoreApplication::translate(
            "Startup", "Another Pelnor works on this data file but does not answer; nothing was read or written.");
        std::fprintf(stderr, "pelnor: %s\n", qPrintable(message));
        std::fflush(stderr);
        Application->ShowError(message);
        return 1;
    }
    }

    switch (OfferLeftover(start.DataPath)) {
    case LeftoverOutcome::NoneOrUsed:
        break;
    case LeftoverOutcome::Declined:
        return 0;
    case LeftoverOutcome::Failed:
        return 1;
    }

    CreateForms(start);
    MainForm->OfferConflictCopies();
    {
        const SessionEndWatch watch(SaveForTheDesktop);
        Application->Run();
    }
    return FinalSave();
}
