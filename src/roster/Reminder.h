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

// The positions in the roster, in roster order, of the persons the reminder
// lists at `now`: due and not postponed.
std::vector<std::size_t> PersonsToRemind(const TRoster& persons, DaySerial now);

// What "Done" or "Later" changed in a person: enough for "Undo" to give back
// exactly what they had.
struct TReminderChange {
    enum class TKind { Contact, Later };
    TKind Kind = TKind::Contact;
    DaySerial LastContactBefore = 0.0;
    std::optional<DaySerial> RemindFromBefore;
};

// "Done": a contact made at `now`; a postponement ends with it.
TReminderChange RecordContact(TPerson& person, DaySerial now);

// "Later": not reminded of again before the start of the day after `now`.
TReminderChange Postpone(TPerson& person, DaySerial now);

// Gives back what the person had before `change`.
void Undo(TPerson& person, const TReminderChange& change);

} // namespace roster
