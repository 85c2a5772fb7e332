// The local wall clock, for the core.
#pragma once

#include "roster/Clock.h"

namespace platform {

// The local wall clock to the millisecond.
class SystemClock final : public roster::Clock {
public:
    roster::DaySerial Now() const override;
};

} // namespace platform
