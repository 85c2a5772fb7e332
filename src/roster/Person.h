// A person the user wants to stay in touch with, and the two rules the
// program rests on: when the next contact falls due, and whether it is due now.
#pragma once

#include "roster/Calendar.h"

#include <cstdint>
#include <string>

namespace roster {

class TPerson {
public:
    std::string Name;            // bytes exactly as typed or read; may be empty
    std::int32_t Interval = 0;   // days; zero and negative are accepted
    DaySerial LastContact = 0.0;
};

// The interval a person added by name starts with, in days: the person
// dialog that "Add" opens next is where the user sets their own.
inline constexpr std::int32_t NewPersonInterval = 25;

// Interval + LastContact, summed in extended precision and rounded to double.
DaySerial NextContact(const TPerson& person) noexcept;

// Due once the moment `now` lies strictly after the next contact.
bool IsDue(const TPerson& person, DaySerial now) noexcept;

} // namespace roster
