#include "roster/Import.h"

#include "roster/TextEncoding.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace roster {

namespace {

// Where a name stands: in the roster (its position, or Repeated where it
// holds the name more than once), or among the plan's new persons.
constexpr std::size_t Repeated = SIZE_MAX;
struct TKnown {
    bool InRoster = false;
    std::size_t At = 0;  // roster position or Repeated; else the index in New
    bool Given = false;  // a birthday was planned for it
};

} // namespace

TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book)
{
    std::vector<std::string> rosterNames;
    rosterNames.reserve(roster.Count());
    for (std::size_t i = 0; i < roster.Count(); ++i)
        rosterNames.push_back(TextAsUtf8(roster[i].Name));
    std::unordered_map<std::string_view, TKnown> known;
    known.reserve(rosterNames.size() + book.Names.size());
    for (std::size_t i = 0; i < rosterNames.size(); ++i) {
        const auto [at, added] = known.try_emplace(rosterNames[i], TKnown{true, i});
        if (!added)
            at->second.At = Repeated;
    }

    TImportPlan plan;
    plan.Nameless = book.Nameless;
    plan.Unreadable = book.Unreadable;
    plan.TooLong = book.TooLong;
    for (std::size_t i = 0; i < book.Names.size(); ++i) {
        const std::string& name = book.Names[i];
        const std::optional<TBirthday> birthday = i < book.Birthdays.size() ? book.Birthdays[i] : std::nullopt;
        const auto [at, added] = known.try_emplace(name, TKnown{false, plan.New.size(), birthday.has_value()});
        if (added) {
            plan.New.push_back(name);
            plan.NewBirthdays.push_back(birthday);
            continue;
        }
        ++plan.Existing;
        TKnown& entry = at->second;
        if (!birthday || entry.Given)
            continue;
        entry.Given = true;
        if (!entry.InRoster)
            plan.NewBirthdays[entry.At] = birthday;
        else if (entry.At != Repeated && !roster[entry.At].Birthday)
            plan.BirthdaysAdded.push_back({entry.At, *birthday});
    }
    return plan;
}

void ApplyImport(const TImportPlan& plan, const TImportChoice& choice, TRoster& roster, DaySerial now)
{
    for (const TBirthdayAdded& added : plan.BirthdaysAdded)
        if (added.Position < roster.Count() && !roster[added.Position].Birthday)
            roster[added.Position].Birthday = added.Birthday;
    const std::size_t count = choice.Chosen.size();
    const std::int64_t interval = choice.Interval > 1 ? choice.Interval : 1;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t chosen = choice.Chosen[k];
        auto person = NewPerson(plan.New.at(chosen), now);
        person->Interval = choice.Interval;
        if (chosen < plan.NewBirthdays.size())
            person->Birthday = plan.NewBirthdays[chosen];
        person->LastContact = now - static_cast<double>(static_cast<std::int64_t>(k) * interval
                                                        / static_cast<std::int64_t>(count));
        roster.Add(std::move(person));
    }
}

std::size_t FirstRemindersADay(std::size_t count, std::int32_t interval) noexcept
{
    const std::size_t days = interval > 1 ? static_cast<std::size_t>(interval) : 1;
    return (count + days - 1) / days;
}

} // namespace roster
