// What importing an address book adds to the roster, planned before it is done.
#pragma once

#include "roster/Contacts.h"
#include "roster/Roster.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roster {

// A birthday the file gives a person the roster holds without one.
struct TBirthdayAdded {
    std::size_t Position = 0;  // in the roster
    TBirthday Birthday;

    bool operator==(const TBirthdayAdded&) const = default;
};

struct TImportPlan {
    std::vector<std::string> New;   // names to add, in file order, each once
    std::size_t Existing = 0;       // entries skipped: a person of that exact name is in the roster, or the name came earlier in the same file
    std::size_t Nameless = 0;
    std::size_t Unreadable = 0;     // entries whose name is in a character set that cannot be read here
    std::size_t TooLong = 0;        // entries whose name is longer than MaxNameLength
    // The birthday each of New comes with, in step with New (shorter where
    // a plan was made by hand: the names past its end have none).
    std::vector<std::optional<TBirthday>> NewBirthdays{};
    // Persons in the roster who have no birthday and whom the file gives
    // one ("3 birthdays added to persons you have"), in file order; a
    // birthday that is set is never changed.
    std::vector<TBirthdayAdded> BirthdaysAdded{};
};

// What importing `book` into `roster` would do. Names are the same when
// their text is: a roster name's bytes read as the program shows them
// (TextAsUtf8), no letter case folded and nothing trimmed. A name's
// birthday is that of its first entry in the file that has one. A person
// of the roster gets one only where the roster holds that name once: of
// two persons of one name, the file cannot tell whose it is.
TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book);

// Whom of a plan's new persons the user chose to add, and their interval.
struct TImportChoice {
    std::vector<std::size_t> Chosen;              // positions in TImportPlan::New, ascending
    std::int32_t Interval = NewPersonInterval;    // days
};

// Gives the persons of BirthdaysAdded their birthdays (whomever the user
// chose, and where they still have none), then adds the chosen new persons
// to the end of `roster`, in file order, each a person added by name at
// `now` (NewPerson) with the chosen interval and their birthday. So
// that a large import does not fall due all on one morning, their first
// reminders are spread evenly over the interval: the k-th of n gets a last
// contact floor(k * interval / n) whole days before `now`. The first falls
// due a whole interval from now, and no day gets more than
// FirstRemindersADay of them. A single person, or an interval below 2 days,
// is added as "Add" adds one.
void ApplyImport(const TImportPlan& plan, const TImportChoice& choice, TRoster& roster, DaySerial now);

// The most first reminders ApplyImport puts on one day for `count` persons
// over `interval` days.
std::size_t FirstRemindersADay(std::size_t count, std::int32_t interval) noexcept;

} // namespace roster
