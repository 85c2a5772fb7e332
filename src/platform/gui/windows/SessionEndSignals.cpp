// The session's end on Windows. A GUI program gets no console control events
// (CTRL_LOGOFF_EVENT and the like reach console programs only); Windows asks
// every top-level window with WM_QUERYENDSESSION, which Qt turns into the
// session manager's request to save, and then says WM_ENDSESSION, after which
// it may end the process at any moment: Qt only emits aboutToQuit and quits
// the loops. So at WM_ENDSESSION the program closes its windows as a SIGTERM
// makes it on Linux, makes its final save, and then ends itself before it
// answers: a save that began after the answer could be cut off halfway.
#include "platform/gui/SessionEndSignals.h"

#include "platform/core/windows/WindowsApi.h"
#include "platform/gui/Application.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>

namespace platform {

namespace {

class EndSessionFilter final : public QAbstractNativeEventFilter {
public:
    explicit EndSessionFilter(void (*saveNow)()) : saveNow_(saveNow) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        // Every top-level window gets it, hidden ones too; ending and saving
        // happen once. A false wParam says the session goes on.
        if (type == "windows_generic_MSG" && msg->message == WM_ENDSESSION && msg->wParam) {
            if (Application)
                Application->EndSession();
            if (saveNow_)
                saveNow_();
            std::fflush(nullptr);
            ::TerminateProcess(::GetCurrentProcess(), Application && Application->SessionEndFailed() ? 1 : 0);
        }
        return false;
    }

private:
    void (*saveNow_)();
};

EndSessionFilter* filter = nullptr;

} // namespace

void WatchSignals(QObject*, void (*saveNow)())
{
    UnwatchSignals();
    filter = new EndSessionFilter(saveNow);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

void UnwatchSignals()
{
    if (!filter)
        return;
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(filter);
    delete filter;
    filter = nullptr;
}

} // namespace platform
