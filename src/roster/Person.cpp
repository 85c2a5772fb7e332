#include "roster/Person.h"

#include <cmath>

namespace roster {

DaySerial NextContact(const TPerson& person) noexcept
{
    const long double sum = static_cast<long double>(person.Interval)
        + static_cast<long double>(person.LastContact);
    return static_cast<double>(sum);
}

TDue DueState(const TPerson& person, DaySerial now) noexcept
{
    if (!(now > NextContact(person)))
        return TDue::No;
    return person.RemindFrom && now < *person.RemindFrom ? TDue::Postponed : TDue::Yes;
}

DaySerial StartOfNextDay(DaySerial now) noexcept
{
    // A serial's whole days count from 30 December 1899 00:00 local time.
    return std::floor(now) + 1.0;
}

} // namespace roster
