#include "platform/gui/DisplayStart.h"

#include "platform/gui/DisplayStartSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>


namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Carries the first attempt's deadline and the number of attempts made to
// the next start of the program: "<deadline in ms of the steady clock>:<n>".
constexpr std::string_view AttemptVariable = "PELNOR_DISPLAY_ATTEMPT";
// How long after the first attempt a display is still waited for.
constexpr Milliseconds WaitForDisplay{5000};

struct StartState {
    std::vector<std::string> arguments;  // as the program was started
    Clock::time_point deadline;
    int attempt = 0;                     // attempts made before this one
    QStringList messages;                // what Qt said while starting
    std::function<void()> beforeLeaving;
    QtMessageHandler previous = nullptr;
};

StartState& State()
{
    static StartState state;
    return state;
}

Milliseconds SinceEpoch(Clock::time_point point)
{
    return std::chrono::duration_cast<Milliseconds>(point.time_since_epoch());
}

// The deadline and attempt count an earlier attempt handed on; a first start
// (or anything unreadable) begins anew. A deadline beyond one whole wait
// cannot have come from an earlier attempt and is cut down to one.
void ReadAttempt(StartState& state)
{
    const Clock::time_point now = Clock::now();
    state.deadline = now + WaitForDisplay;
    state.attempt = 0;
    const char* value = std::getenv(std::string(AttemptVariable).c_str());
    if (!value)
        return;
    const std::string_view text(value);
    long long deadlineMs = 0;
    int attempt = 0;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos
        || std::from_chars(text.data(), text.data() + colon, deadlineMs).ptr != text.data() + colon
        || std::from_chars(text.data() + colon + 1, text.data() + text.size(), attempt).ptr
            != text.data() + text.size()
        || attempt < 0)
        return;
    state.deadline = std::min(Clock::time_point(Milliseconds(deadlineMs)), now + WaitForDisplay);
    state.attempt = attempt;
}

bool Said(const StartState& state, const char* text)
{
    return std::any_of(state.messages.begin(), state.messages.end(),
                       [text](const QString& message) { return message.contains(QLatin1String(text)); });
}

// Starts the program again, as it was started, with the attempt handed on.
// Returns only when that cannot be done.
void StartAgain(const StartState& state)
{
    StartProgramAgain(state.arguments, std::string(AttemptVariable),
                      std::to_string(SinceEpoch(state.deadline).count()) + ":" + std::to_string(state.attempt + 1));
}

// Waits a little longer each time: 50 ms, 100 ms, ... up to a second.
bool WaitToStartAgain(const StartState& state)
{
    const Milliseconds pause(std::min(50 << std::min(state.attempt, 5), 1000));
    if (Clock::now() + pause > state.deadline)
        return false;
    std::this_thread::sleep_for(pause);
    return true;
}

// Qt's own words for a failure that is not an unreachable display: the
// missing plugin where it says so, else the last thing it said.
QString Reason(const StartState& state, const QString& fatal)
{
    QString reason = fatal.section(u'\n', 0, 0);
    for (const QString& message : state.messages) {
        if (message.contains(QLatin1String("Could not find the Qt platform plugin")))
            return message.simplified();
    }
    if (!state.messages.isEmpty())
        reason = state.messages.back();
    return reason.simplified();
}

void StartMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    StartState& state = State();
    if (type != QtFatalMsg) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        state.messages << (category.isEmpty() || category == u"default" ? message
                                                                         : category + QStringLiteral(": ") + message);
        return;
    }
    if (state.beforeLeaving)
        state.beforeLeaving();
    // A plugin that is not there is no display that is not there, though Qt
    // may then try another plugin that finds no display either.
    const bool unreachable = (Said(state, "could not connect to display")
                              || Said(state, "Failed to create wl_display"))
        && !Said(state, "Could not find the Qt platform plugin");
    if (unreachable) {
        if (WaitToStartAgain(state))
            StartAgain(state);
        std::fputs("pelnor: cannot connect to a display; start Pelnor from a desktop session.\n", stderr);
    } else {
        std::fputs("pelnor: cannot show its windows on this desktop.\n", stderr);
        std::fprintf(stderr, "pelnor: %s\n", Reason(state, message).toLocal8Bit().constData());
    }
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

void BeginDisplayStart(int argc, char* argv[], std::function<void()> beforeLeaving)
{
    // A display that hangs up as the connection opens, or goes away later,
    // must come back to Qt as a failed write it reports (and this start
    // retries, or the session end saves for), not end the process unsaved.
    IgnoreBrokenConnections();
    StartState& state = State();
    state.arguments.assign(argv, argv + argc);
    state.messages.clear();
    state.beforeLeaving = std::move(beforeLeaving);
    ReadAttempt(state);
    state.previous = qInstallMessageHandler(StartMessageHandler);
}

void EndDisplayStart()
{
    StartState& state = State();
    qInstallMessageHandler(state.previous);
    state.beforeLeaving = nullptr;
    qunsetenv(std::string(AttemptVariable).c_str());
    const QMessageLogContext context;
    for (const QString& message : std::exchange(state.messages, {})) {
        if (state.previous)
            state.previous(QtWarningMsg, context, message);
    }
}

} // namespace platform
