// The program block: picks the mode from the command line, creates the
// windows in the order that makes the mode's window the main one, runs the
// message loop and saves the roster once more at the end.

#include "EditFormU.h"
#include "MainFormU.h"
#include "MessFormU.h"

#include "Application.h"
#include "Environment.h"
#include "ErrorBox.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace platform;

namespace {

// Qt ends the process with abort() when no display can be reached; say so
// in one line and leave quietly instead, before any data is touched.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    std::fputs("pelnor: cannot connect to a display; start Pelnor from a desktop session.\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(2);
}

bool IsAlertSwitch(const QStringList& args, int index)
{
    const QString arg = index < args.size() ? args[index] : QString();
    return LowerCase(arg) == QStringLiteral("-m");
}

int FinalSave()
{
    try {
        MainForm->SaveFile();
        return 0;
    } catch (const std::exception& error) {
        ShowApplicationError(error, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                             reinterpret_cast<const void*>(&FinalSave));
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    KeepCommandLine(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(previous);
    TApplication application;

    Application->Initialize();
    const QStringList args = CommandLineArguments();
    if (IsAlertSwitch(args, 0) || IsAlertSwitch(args, 1)) {
        Application->CreateForm(MessForm);
        Application->CreateForm(MainForm);
    } else {
        Application->CreateForm(MainForm);
        Application->CreateForm(MessForm);
        MessForm->RunButton->setVisible(false);
    }
    Application->CreateForm(EditForm);
    Application->Run();
    return FinalSave();
}
