#include "roster/Reminder.h"

#include <cmath>
#include <cstdint>

namespace roster {
namespace {

TReminderChange Before(TReminderChange::TKind kind, const TPerson& person)
{
    return {kind, person.LastContact, person.RemindFrom, person.BirthdayGreeted};
}

// The local date `now` falls on, as whole days; nothing outside the calendar
// (NaN and infinities among it).
std::optional<std::int64_t> Today(DaySerial now) noexcept
{
    if (!(now >= static_cast<double>(MinDateDays) && now < static_cast<double>(MaxDateDays + 1)))
        return std::nullopt;
    return static_cast<std::int64_t>(std::floor(now));
}

// The day `birthday` is celebrated in `year`: 29 February on 28 February
// where that year has none.
std::int64_t CelebratedIn(int year, const TBirthday& birthday) noexcept
{
    const int day = birthday.Month == 2 && birthday.Day == 29 && !IsLeapYear(year) ? 28 : birthday.Day;
    return DaysFromCivil(year, birthday.Month, day);
}

// The day the birthday is next celebrated, on or after today; nothing
// where that falls after the calendar's last year.
std::optional<TBirthdayDue> NextBirthday(const TPerson& person, DaySerial now)
{
    const std::optional<std::int64_t> today = Today(now);
    if (!person.Birthday || !today || !IsValidBirthday(*person.Birthday))
        return std::nullopt;
    const TBirthday& birthday = *person.Birthday;
    int year = CivilFromDays(*today).Year;
    std::int64_t day = CelebratedIn(year, birthday);
    if (day < *today) {
        if (++year > 9999)
            return std::nullopt;
        day = CelebratedIn(year, birthday);
    }
    TBirthdayDue due{static_cast<DaySerial>(day), static_cast<int>(day - *today), std::nullopt};
    if (birthday.Year != 0 && year >= birthday.Year)
        due.Age = year - birthday.Year;
    return due;
}

} // namespace

std::optional<TBirthdayDue> UpcomingBirthday(const TPerson& person, DaySerial now)
{
    std::optional<TBirthdayDue> due = NextBirthday(person, now);
    if (due && due->DaysAhead > BirthdayDaysAhead)
        due.reset();
    return due;
}

std::optional<TBirthdayDue> BirthdayToRemind(const TPerson& person, DaySerial now)
{
    std::optional<TBirthdayDue> due = UpcomingBirthday(person, now);
    if (!due || !person.BirthdayGreeted)
        return due;
    const DaySerial greeted = std::floor(*person.BirthdayGreeted);
    const DaySerial day = due->Day;
    // Greeted on the day: done for this year. Greeted in the week before:
    // the day itself is still to come.
    if (greeted == day || (greeted >= day - BirthdayDaysAhead && greeted < day && due->DaysAhead > 0))
        due.reset();
    return due;
}

bool IsListedByReminder(const TPerson& person, DaySerial now)
{
    if (IsToRemind(person, now))
        return true;
    // "Later" keeps a birthday from the reminder as it keeps a contact.
    if (person.RemindFrom && now < *person.RemindFrom)
        return false;
    return BirthdayToRemind(person, now).has_value();
}

std::vector<std::size_t> PersonsToRemind(const TRoster& persons, DaySerial now)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        if (IsListedByReminder(persons[i], now))
            positions.push_back(i);
    }
    return positions;
}

TReminderChange RecordContact(TPerson& person, DaySerial now)
{
    const TReminderChange change = Before(TReminderChange::TKind::Contact, person);
    if (BirthdayToRemind(person, now))
        person.BirthdayGreeted = std::floor(now);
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
    person.BirthdayGreeted = change.BirthdayGreetedBefore;
}

} // namespace roster
