#include "platform/gui/SessionEnd.h"

#include "platform/gui/Application.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <utility>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

struct WatchState {
    std::function<void()> save;  // set while a watch lives
    bool savedOnExit = false;
    QtMessageHandler previous = nullptr;
    QPointer<QObject> watchers;  // the signal notifier and the session manager's link
};

WatchState& State()
{
    static WatchState state;
    return state;
}

void Save() noexcept
{
    try {
        if (State().save)
            State().save();
    } catch (...) {
        // `save` reports its own failures; nothing may escape into Qt or exit.
    }
}

void SaveOnExit() noexcept
{
    WatchState& state = State();
    if (!state.save || std::exchange(state.savedOnExit, true))
        return;
    Save();
}

// Run by exit() from anywhere inside the run.
void AtExit()
{
    SaveOnExit();
}

// Qt says that the display connection broke and then leaves the process at
// once, by a route that runs no exit handlers under Wayland.
void WatchMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection")))
        SaveOnExit();
    if (State().previous)
        State().previous(type, context, message);
}

#if defined(Q_OS_LINUX)
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction previousActions[std::size(EndingSignals)];
bool installed[std::size(EndingSignals)] = {};
int signalPipe[2] = {-1, -1};

extern "C" void OnEndingSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void DrainSignalPipe()
{
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

void WatchSignals(QObject* watchers)
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    DrainSignalPipe();
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, watchers);
    QObject::connect(notifier, &QSocketNotifier::activated, watchers, [] {
        DrainSignalPipe();
        if (Application)
            Application->EndSession();
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction current {};
        // A signal the starter chose to ignore (nohup, a background job) stays ignored.
        installed[i] = ::sigaction(EndingSignals[i], nullptr, &current) == 0
            && current.sa_handler != SIG_IGN
            && ::sigaction(EndingSignals[i], &action, &previousActions[i]) == 0;
    }
}

void UnwatchSignals()
{
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        if (std::exchange(installed[i], false))
            ::sigaction(EndingSignals[i], &previousActions[i], nullptr);
    }
}
#else
void WatchSignals(QObject*) {}
void UnwatchSignals() {}
#endif

} // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> save)
{
    WatchState& state = State();
    state.save = std::move(save);
    state.savedOnExit = false;
    static const bool exitHandlerSet = std::atexit(AtExit) == 0;
    (void)exitHandlerSet;
    state.previous = qInstallMessageHandler(WatchMessageHandler);

    state.watchers = new QObject(QCoreApplication::instance());
#if QT_CONFIG(sessionmanager)
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, state.watchers,
                         [](QSessionManager&) { Save(); });
    }
#endif
    WatchSignals(state.watchers);
}

SessionEndWatch::~SessionEndWatch()
{
    WatchState& state = State();
    UnwatchSignals();
    delete state.watchers;
    qInstallMessageHandler(state.previous);
    state.save = nullptr;
}

} // namespace platform
