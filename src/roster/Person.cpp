#include "roster/Person.h"

#include <cmath>
#include <utility>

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

std::unique_ptr<TPerson> NewPerson(std::string name, DaySerial now)
{
    auto person = std::make_unique<TPerson>();
    person->Name = std::move(name);
    person->Interval = NewPersonInterval;
    person->LastContact = now;
    return person;
}

DaySerial StartOfNextDay(DaySerial now) noexcept
{
    // A serial's whole days count from 30 December 1899 00:00 local time.
    return std::floor(now) + 1.0;
}

} // namespace roster
