// The reminder's rules on the roster: who is listed now, and what "Done",
// "Later" and "Undo" change in a person. The windows show and announce;
// nothing here knows a control.
#pragma once

#include "roster/Person.h"
#include "roster/Roster.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace roster {

// A birthday seen from a moment: the day it is celebrated next, on or after
// the local date of that moment.
struct TBirthdayDue {
    DaySerial Day = 0.0;     // midnight of that day; 29 February is 28 February in other years
    int DaysAhead = 0;       // whole days from today's date to it: 0 is today
    std::optional<int> Age;  // turned that day, where the year is known (none below 0)

    bool operator==(const TBirthdayDue&) const = default;
};

// How many days ahead the reminder lists a birthday, and the roster window
// says it is coming.
inline constexpr int BirthdayDaysAhead = 7;

// The person's birthday within BirthdayDaysAhead days of `now` (today
// included), greeted or not; nothing without a birthday, or for a moment
// outside the calendar.
std::optional<TBirthdayDue> UpcomingBirthday(const TPerson& person, DaySerial now);

// The birthday the reminder lists at `now`, "Later" aside: an upcoming one,
// unless BirthdayGreeted says it was seen to. Greeted in the week before the
// day, it is listed again on the day itself; greeted on the day, not again
// until next year. So the user is reminded a week ahead and on the day.
std::optional<TBirthdayDue> BirthdayToRemind(const TPerson& person, DaySerial now);

// Whether the reminder lists the person at `now`: due (IsToRemind) or a
// birthday to remind, and not put off with "Later". The roster window's
// overdue mark stays with DueState, about contacts alone.
bool IsListedByReminder(const TPerson& person, DaySerial now);

// The positions in the roster, in roster order, of the persons the reminder
// lists at `now` (IsListedByReminder), each once.
std::vector<std::size_t> PersonsToRemind(const TRoster& persons, DaySerial now);

// What "Done" or "Later" changed in a person: enough for "Undo" to give back
// exactly what they had.
struct TReminderChange {
    enum class TKind { Contact, Later };
    TKind Kind = TKind::Contact;
    DaySerial LastContactBefore = 0.0;
    std::optional<DaySerial> RemindFromBefore;
    std::optional<DaySerial> BirthdayGreetedBefore{};
};

// "Done": a contact made at `now`; a postponement ends with it. Where the
// entry showed a birthday (BirthdayToRemind at `now`), it is greeted today.
TReminderChange RecordContact(TPerson& person, DaySerial now);

// "Later": not reminded of again before the start of the day after `now`.
TReminderChange Postpone(TPerson& person, DaySerial now);

// Gives back what the person had before `change`.
void Undo(TPerson& person, const TReminderChange& change);

} // namespace roster
