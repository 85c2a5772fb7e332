// The session's end on Linux: the signal handler only writes a byte to a
// pipe, which the event loop watches.
#include "platform/gui/SessionEndSignals.h"

#include "platform/gui/Application.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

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

} // namespace

void WatchSignals(QObject* watchers, void (*)())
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

} // namespace platform
