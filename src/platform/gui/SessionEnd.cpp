#include "platform/gui/SessionEnd.h"

#include "platform/gui/Application.h"
#include "platform/gui/SessionEndSignals.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>

#include <cstdlib>
#include <utility>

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
    WatchSignals(state.watchers, SaveOnExit);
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
