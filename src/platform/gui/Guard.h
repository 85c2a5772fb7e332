// No exception may cross a Qt frame. Every handler the windows register runs
// inside Guarded, which reports what it throws in the error box and lets the
// event loop go on.
#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Reports an exception in flight (called from a catch block).
void ReportCurrentException() noexcept;

// Runs `handler`; returns false when it threw (the error box has then said why).
template <class Handler>
bool Guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

// QObject::connect with the handler run inside Guarded. The handler takes the
// signal's arguments or none.
template <class Sender, class Owner, class... SignalArgs, class Handler>
QMetaObject::Connection Connect(Sender* sender, void (Owner::*signal)(SignalArgs...),
                                QObject* context, Handler handler)
{
    static_assert(std::is_base_of_v<Owner, Sender>);
    return QObject::connect(sender, signal, context,
        [handler = std::move(handler)](SignalArgs... args) {
            Guarded([&] {
                if constexpr (std::is_invocable_v<Handler&, SignalArgs...>)
                    std::invoke(handler, args...);
                else
                    std::invoke(handler);
            });
        });
}

} // namespace platform
