#include "roster/Reminder.h"

#include "roster/Import.h"
#include "roster/Calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

using namespace roster;

namespace {

const DaySerial Noon = EncodeDaySerial(2026, 12, 15, 12, 0, 0, 0);
const DaySerial Midnight = EncodeDaySerial(2026, 12, 16, 0, 0, 0, 0);

// Bit for bit: Undo must give back the very double, NaN and -0 included.
bool SameBits(DaySerial a, DaySerial b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Reminder, ListsTheDueInRosterOrderAndLeavesOutThePostponed)
{
    TRoster persons;
    persons.Add(std::make_unique<TPerson>(TPerson{"due", 1, Noon - 5, std::nullopt}));
    persons.Add(std::make_unique<TPerson>(TPerson{"not yet", 30, Noon - 5, std::nullopt}));
    persons.Add(std::make_unique<TPerson>(TPerson{"later", 1, Noon - 5, Midnight}));
    persons.Add(std::make_unique<TPerson>(TPerson{"later, now over", 1, Noon - 5, Noon - 0.5}));
    persons.Add(std::make_unique<TPerson>(TPerson{"exactly now", 5, Noon - 5, std::nullopt}));
    EXPECT_EQ(PersonsToRemind(persons, Noon), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(PersonsToRemind(persons, Midnight), (std::vector<std::size_t>{0, 2, 3, 4}));
    EXPECT_TRUE(PersonsToRemind(TRoster{}, Noon).empty());
}

// Done and Later change what they say, and Undo gives back exactly what was
// there before, whatever that was.
TEST(Reminder, DoneAndLaterAreUndoneExactly)
{
    const struct {
        const char* what;
        DaySerial lastContact;
        std::optional<DaySerial> remindFrom;
    } befores[] = {
        {"never postponed", 36960.375, std::nullopt},
        {"postponed before", 36960.375, Noon - 0.25},
        {"odd values", std::numeric_limits<double>::quiet_NaN(), -0.0},
    };
    for (const auto& before : befores) {
        SCOPED_TRACE(before.what);
        for (const bool done : {true, false}) {
            SCOPED_TRACE(done ? "Done" : "Later");
            TPerson person{"Ann", 25, before.lastContact, before.remindFrom, "a note"};
            const TReminderChange change = done ? RecordContact(person, Noon) : Postpone(person, Noon);
            EXPECT_EQ(change.Kind, done ? TReminderChange::TKind::Contact : TReminderChange::TKind::Later);
            if (done) {
                EXPECT_EQ(person.LastContact, Noon);
                EXPECT_FALSE(person.RemindFrom);
            } else {
                EXPECT_TRUE(SameBits(person.LastContact, before.lastContact));
                EXPECT_EQ(person.RemindFrom, std::optional<DaySerial>(Midnight));
            }
            Undo(person, change);
            EXPECT_TRUE(SameBits(person.LastContact, before.lastContact));
            ASSERT_EQ(person.RemindFrom.has_value(), before.remindFrom.has_value());
            if (before.remindFrom) {
                EXPECT_TRUE(SameBits(*person.RemindFrom, *before.remindFrom));
            }
            EXPECT_EQ(person.Name, "Ann");
            EXPECT_EQ(person.Interval, 25);
            EXPECT_EQ(person.Note, "a note");
        }
    }
}

TEST(Reminder, AddedAndImportedPersonsStartAlike)
{
    TRoster persons;
    persons.Add(NewPerson("Ann", Noon));
    ApplyImport(TImportPlan{{"Bob", "Cid", "Dan"}, 3, 1}, TImportChoice{{2}}, persons, Noon);
    ASSERT_EQ(persons.Count(), 2u);
    EXPECT_EQ(persons[1].Name, "Dan");
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        EXPECT_EQ(persons[i].Interval, NewPersonInterval);
        EXPECT_EQ(persons[i].LastContact, Noon);
        EXPECT_FALSE(persons[i].RemindFrom);
    }
}

// A phone's whole address book must not fall due on one morning: the first
// reminders of an import come a few a day, none of them today.
TEST(Reminder, AnImportsFirstRemindersAreSpreadOverItsInterval)
{
    struct TCase {
        std::size_t count;
        std::int32_t interval;
    };
    for (const TCase c : {TCase{300, 25}, TCase{7, 25}, TCase{26, 25}, TCase{5, 1}, TCase{4, 0}, TCase{3, -2}}) {
        SCOPED_TRACE(testing::Message() << c.count << " over " << c.interval);
        TImportPlan plan;
        TImportChoice choice{{}, c.interval};
        for (std::size_t i = 0; i < c.count; ++i) {
            plan.New.push_back("P" + std::to_string(i));
            choice.Chosen.push_back(i);
        }
        TRoster persons;
        ApplyImport(plan, choice, persons, Noon);
        ASSERT_EQ(persons.Count(), c.count);
        std::map<double, std::size_t> perDay;
        for (std::size_t i = 0; i < persons.Count(); ++i) {
            EXPECT_EQ(persons[i].Name, "P" + std::to_string(i));
            EXPECT_EQ(persons[i].Interval, c.interval);
            ++perDay[NextContact(persons[i])];
        }
        const std::size_t share = FirstRemindersADay(c.count, c.interval);
        if (c.interval < 2) {
            // Nothing to spread over: all added as "Add" adds one.
            EXPECT_EQ(perDay.size(), 1u);
            EXPECT_EQ(perDay.begin()->first, Noon + c.interval);
            continue;
        }
        EXPECT_EQ(share, (c.count + c.interval - 1) / c.interval);
        EXPECT_EQ(perDay.size(), std::min<std::size_t>(c.count, c.interval));
        for (const auto& [day, n] : perDay) {
            EXPECT_LE(n, share);
            EXPECT_GT(day, Noon) << "due on the day of the import";
            EXPECT_LE(day, Noon + c.interval);
            EXPECT_EQ(day, std::floor(day - 0.5) + 0.5) << "not at the import's time of day";
        }
        EXPECT_EQ(NextContact(persons[0]), Noon + c.interval);
    }
}
