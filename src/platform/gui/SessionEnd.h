// The desktop ending the program: logging out or shutting down sends SIGTERM
// or SIGHUP (a terminal's Ctrl+C, SIGINT), the session manager asks the
// program to save, or the display goes away, after which Qt leaves the
// process on its own. Whatever the user recorded must be on disk by then.
#pragma once

#include <functional>

namespace platform {

// While it lives:
// - SIGTERM, SIGHUP and SIGINT end the program through the application
//   object's EndSession, from the event loop (the signal handler itself only
//   writes to a pipe that the loop watches);
// - the session manager's request to save its data calls `save`;
// - a lost display connection, or any other exit from inside the run, calls
//   `save` once before the process goes.
// `save` reports its own failures (on stderr: nobody may be left to read a box).
class SessionEndWatch {
public:
    explicit SessionEndWatch(std::function<void()> save);
    // From here the program ends as it means to: signals, the save on exit
    // and the message watch are as they were before.
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;
};

} // namespace platform
