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

void ApplyImport(const TImportPlan& plan, TRoster& roster, DaySerial now)
{
    for (const std::string& name : plan.New)
        roster.Add(NewPerson(name, now));
}

} // namespace roster
