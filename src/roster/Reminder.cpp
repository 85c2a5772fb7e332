#include "roster/Reminder.h"

namespace roster {
namespace {

TReminderChange Before(TReminderChange::TKind kind, const TPerson& person)
{
    return {kind, person.LastContact, person.RemindFrom};
}

} // namespace

std::vector<std::size_t> PersonsToRemind(const TRoster& persons, DaySerial now)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        if (IsToRemind(persons[i], now))
            positions.push_back(i);
    }
    return positions;
}

TReminderChange RecordContact(TPerson& person, DaySerial now)
{
    const TReminderChange change = Before(TReminderChange::TKind::Contact, person);
    person.LastContact = now;
    person.RemindFrom.reset();
    return change;
}

TReminderChange Postpone(TPerson& person, DaySerial now)
{
    const TReminderChange change = Before(TReminderChange::TKind::Later, person);
    person.RemindFrom = StartOfNextDay(now);
    return change;
}

void Undo(TPerson& person, const TReminderChange& change)
{
    person.LastContact = change.LastContactBefore;
    person.RemindFrom = change.RemindFromBefore;
}

} // namespace roster
