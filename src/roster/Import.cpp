#include "roster/Import.h"

#include "roster/TextEncoding.h"

#include <string_view>
#include <unordered_set>

namespace roster {

TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book)
{
    std::vector<std::string> rosterNames;
    rosterNames.reserve(roster.Count());
    for (std::size_t i = 0; i < roster.Count(); ++i)
        rosterNames.push_back(TextAsUtf8(roster[i].Name));
    std::unordered_set<std::string_view> known;
    known.reserve(rosterNames.size() + book.Names.size());
    known.insert(rosterNames.begin(), rosterNames.end());

    TImportPlan plan;
    plan.Nameless = book.Nameless;
    plan.Unreadable = book.Unreadable;
    plan.TooLong = book.TooLong;
    for (const std::string& name : book.Names) {
        if (known.insert(name).second)
            plan.New.push_back(name);
        else
            ++plan.Existing;
    }
    return plan;
}

void ApplyImport(const TImportPlan& plan, const TImportChoice& choice, TRoster& roster, DaySerial now)
{
    const std::size_t count = choice.Chosen.size();
    const std::int64_t interval = choice.Interval > 1 ? choice.Interval : 1;
    for (std::size_t k = 0; k < count; ++k) {
        auto person = NewPerson(plan.New.at(choice.Chosen[k]), now);
        person->Interval = choice.Interval;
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
