// Where the current moment comes from, so that every rule can be tested at a
// fixed moment.
#pragma once

#include "roster/Calendar.h"

namespace roster {

class Clock {
public:
    virtual ~Clock() = default;
    // The local time as a day serial, to the millisecond.
    virtual DaySerial Now() const = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(DaySerial now = 0.0) : now_(now) {}
    DaySerial Now() const override { return now_; }
    void Set(DaySerial now) { now_ = now; }

private:
    DaySerial now_;
};

} // namespace roster
