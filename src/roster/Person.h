// A person the user wants to stay in touch with, and the two rules the
// program rests on: when the next contact falls due, and whether it is due now.
#pragma once

#include "roster/Birthday.h"
#include "roster/Calendar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roster {

class TPerson {
public:
    std::string Name;            // bytes exactly as typed or read; may be empty
    std::int32_t Interval = 0;   // days; zero and negative are accepted
    DaySerial LastContact = 0.0;
    // "Later": not to be reminded of before this moment, though due.
    std::optional<DaySerial> RemindFrom;
    // Context for the next conversation, bytes as typed; may hold line breaks.
    std::string Note{};
    std::optional<TBirthday> Birthday{};
    // Midnight of the local day of the last "Done" on a reminder entry that
    // showed the birthday: it is not reminded of again that year.
    std::optional<DaySerial> BirthdayGreeted{};
    // Lines of keys this version does not know (a newer version's, another
    // tool's), as read, in file order: written back after the known ones.
    std::vector<std::string> OtherLines{};
};

// The interval a person added by name starts with, in days: the person
// dialog that "Add" opens next is where the user sets their own.
inline constexpr std::int32_t NewPersonInterval = 25;

// A person added by name ("Add", or an import): NewPersonInterval, and a
// last contact of `now`.
std::unique_ptr<TPerson> NewPerson(std::string name, DaySerial now);

// Interval + LastContact, summed in extended precision and rounded to double.
DaySerial NextContact(const TPerson& person) noexcept;

// Whether a person is due at `now`, and whether the reminder lists them: the
// one rule every caller goes by.
enum class TDue {
    No,         // the next contact is still to come
    Yes,        // due: listed by the reminder
    Postponed,  // due, but "Later" keeps them from the reminder until RemindFrom
};
TDue DueState(const TPerson& person, DaySerial now) noexcept;

// Listed by the reminder at `now`: due and not postponed.
inline bool IsToRemind(const TPerson& person, DaySerial now) noexcept
{
    return DueState(person, now) == TDue::Yes;
}

// The start of the local day after the one `now` falls on: where "Later"
// postpones to.
DaySerial StartOfNextDay(DaySerial now) noexcept;

} // namespace roster
