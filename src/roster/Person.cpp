#include "roster/Person.h"

namespace roster {

DaySerial NextContact(const TPerson& person) noexcept
{
    const long double sum = static_cast<long double>(person.Interval)
        + static_cast<long double>(person.LastContact);
    return static_cast<double>(sum);
}

bool IsDue(const TPerson& person, DaySerial now) noexcept
{
    return now > NextContact(person);
}

} // namespace roster
