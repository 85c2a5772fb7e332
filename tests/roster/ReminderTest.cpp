/*
 * Exercises the reminder from choosing whom to list to answering an entry and taking the answer
 * back. PersonsToRemind yields roster indexes of persons who are due or have a birthday near,
 * unless postponed. RecordContact and Postpone alter a person and return a change holding the
 * earlier values, which Undo needs to restore that same person. Import is covered as well, because
 * it sets the last contacts that decide when first reminders come. Moments are passed in as
 * arguments, so the results don't depend on the clock.
 */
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
    // Comparing with == would fail here: NaN differs from itself, and -0.0 equals 0.0.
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
    // Index 3 is listed because its postponement ended half a day ago. Index 4 is not: Noon - 5 +
    // 5 is Noon itself, and due means strictly later.
    EXPECT_EQ(PersonsToRemind(persons, Noon), (std::vector<std::size_t>{0, 3}));
    // Index 2 returns at the exact moment its postponement ends, and index 4 is now half a day
    // past its next contact.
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
            // The change has to be taken from the call that alters the person, since the earlier
            // values are overwritten there.
            const TReminderChange change = done ? RecordContact(person, Noon) : Postpone(person, Noon);
            EXPECT_EQ(change.Kind, done ? TReminderChange::TKind::Contact : TReminderChange::TKind::Later);
            if (done) {
                EXPECT_EQ(person.LastContact, Noon);
                // A recorded contact also drops a postponement, so an old "Later" can't hold back
                // the next reminder.
                EXPECT_FALSE(person.RemindFrom);
            } else {
                EXPECT_TRUE(SameBits(person.LastContact, before.lastContact));
                // "Later" lasts until the coming midnight, not for 24 hours: from noon that is
                // half a day.
                EXPECT_EQ(person.RemindFrom, std::optional<DaySerial>(Midnight));
            }
            Undo(person, change);
            EXPECT_TRUE(SameBits(person.LastContact, before.lastContact));
            // Stops the test on a mismatch, so that the dereference below never meets an empty
            // optional.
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
    // The choice holds indexes into the plan's new names, counted from 0, so 2 picks Dan. It names
    // no interval, and the default must match what NewPerson gives.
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
    // 26 over 25 is the smallest count that needs a second person on some day; 7 over 25 leaves
    // days empty. Intervals of 1, 0 and -2 leave no room to spread.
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
            // The next contact serves as the key. Exact doubles work because these are whole days
            // added to noon, and halves are represented exactly.
            ++perDay[NextContact(persons[i])];
        }
        const std::size_t share = FirstRemindersADay(c.count, c.interval);
        if (c.interval < 2) {
            // Nothing to spread over: all added as "Add" adds one.
            EXPECT_EQ(perDay.size(), 1u);
            EXPECT_EQ(perDay.begin()->first, Noon + c.interval);
            continue;
        }
        // Rounds up: 300 over 25 gives 324 / 25 = 12 a day, and 26 over 25 gives 50 / 25 = 2. The
        // sum is unsigned, so a negative interval would wrap; the continue above keeps those out.
        EXPECT_EQ(share, (c.count + c.interval - 1) / c.interval);
        EXPECT_EQ(perDay.size(), std::min<std::size_t>(c.count, c.interval));
        for (const auto& [day, n] : perDay) {
            EXPECT_LE(n, share);
            EXPECT_GT(day, Noon) << "due on the day of the import";
            EXPECT_LE(day, Noon + c.interval);
            // Holds just for serials ending in .5, which is noon. Spreading may move a first
            // reminder by whole days but not change its hour.
            EXPECT_EQ(day, std::floor(day - 0.5) + 0.5) << "not at the import's time of day";
        }
        // The first person chosen keeps the full interval. Since the intervals are equal, the
        // others come sooner by having an earlier last contact.
        EXPECT_EQ(NextContact(persons[0]), Noon + c.interval);
    }
}

namespace {

DaySerial At(int year, int month, int day, int hour = 12)
{
    return EncodeDaySerial(year, month, day, hour, 0, 0, 0);
}

// Midnight at the start of the day, a whole number. Birthdays and greetings are kept in this form,
// whereas At gives a moment within the day.
DaySerial Day(int year, int month, int day)
{
    return static_cast<DaySerial>(DaysFromCivil(year, month, day));
}

// A birthday with year 0 has no known year, so no age can be told. The greeting is a day as given
// by Day.
TPerson Born(TBirthday birthday, std::optional<DaySerial> greeted = std::nullopt)
{
    // Not due in any year of the calendar: only the birthday can list her.
    TPerson person{"Ann", std::numeric_limits<std::int32_t>::max(), At(2026, 12, 15), std::nullopt};
    person.Birthday = birthday;
    person.BirthdayGreeted = greeted;
    return person;
}

} // namespace

// The day a birthday is celebrated next, how far ahead, and the age turned;
// listed from seven days before it to the day itself.
TEST(Reminder, ABirthdayIsUpcomingForAWeekBeforeItsDay)
{
    // Days ahead are counted between calendar days, not in spans of 24 hours: 23:00 on 12 December
    // is eight days before the 20th. The age is the year of the celebration less the year of
    // birth, so 3 January 2027 gives 2027 - 1990 = 37. 2 January is three days after 30 December
    // 9999, but it falls in a year beyond the calendar, so nothing is due.
    const struct {
        const char* what;
        TBirthday birthday;
        DaySerial now;
        std::optional<TBirthdayDue> due;
    } cases[] = {
        {"on the day", {1986, 12, 20}, At(2026, 12, 20), TBirthdayDue{Day(2026, 12, 20), 0, 40}},
        {"on the day, a minute before midnight", {1986, 12, 20}, At(2026, 12, 20) + 0.4993,
         TBirthdayDue{Day(2026, 12, 20), 0, 40}},
        {"seven days ahead", {1986, 12, 20}, At(2026, 12, 13, 0), TBirthdayDue{Day(2026, 12, 20), 7, 40}},
        {"eight days ahead", {1986, 12, 20}, At(2026, 12, 12, 23), std::nullopt},
        {"the day after: next year's is far", {1986, 12, 20}, At(2026, 12, 21, 0), std::nullopt},
        {"across the year's end", {1990, 1, 3}, At(2026, 12, 28), TBirthdayDue{Day(2027, 1, 3), 6, 37}},
        {"across the year's end, no year", {0, 1, 1}, At(2026, 12, 31, 23), TBirthdayDue{Day(2027, 1, 1), 1, {}}},
        {"29 February in a leap year", {2000, 2, 29}, At(2028, 2, 25), TBirthdayDue{Day(2028, 2, 29), 4, 28}},
        {"29 February on 28 February in other years", {2000, 2, 29}, At(2027, 2, 25),
         TBirthdayDue{Day(2027, 2, 28), 3, 27}},
        {"29 February: on 1 March it has passed", {0, 2, 29}, At(2027, 3, 1), std::nullopt},
        {"28 February is not moved", {0, 2, 28}, At(2028, 2, 28), TBirthdayDue{Day(2028, 2, 28), 0, {}}},
        {"born this very day: aged 0", {2026, 12, 20}, At(2026, 12, 20), TBirthdayDue{Day(2026, 12, 20), 0, 0}},
        {"a year still to come: no age", {2030, 12, 20}, At(2026, 12, 20), TBirthdayDue{Day(2026, 12, 20), 0, {}}},
        {"the calendar's last days", {0, 1, 2}, At(9999, 12, 30), std::nullopt},
        {"a moment outside the calendar", {0, 1, 2}, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPerson person = Born(c.birthday);
        EXPECT_EQ(UpcomingBirthday(person, c.now), c.due);
        // Nobody here has been greeted, so what is upcoming and what is to be reminded must agree.
        EXPECT_EQ(BirthdayToRemind(person, c.now), c.due);
        EXPECT_EQ(IsListedByReminder(person, c.now), c.due.has_value());
    }
    // A person without a birthday has none upcoming, however long overdue the contact is.
    EXPECT_FALSE(UpcomingBirthday(TPerson{"Bob", 1, 0.0, std::nullopt}, At(2026, 12, 20)));
}

// Greeted a week ahead, the day itself is still to come; greeted on the
// day, nothing until next year. An old greeting counts for nothing.
TEST(Reminder, AGreetedBirthdayComesBackOnlyOnItsDay)
{
    const TBirthday birthday{1986, 1, 3};
    // The birthday in question is 3 January 2027, whose week opens on 27 December 2026. A greeting
    // from that day on silences the days before the birthday; on the birthday itself, just a
    // greeting of that same day does. One from 26 December is a day too early and has no effect.
    const struct {
        const char* what;
        DaySerial greeted;
        DaySerial now;
        bool listed;
    } cases[] = {
        {"greeted last year on the day", Day(2026, 1, 3), At(2026, 12, 30), true},
        {"greeted a week ahead, across the year's end", Day(2026, 12, 27), At(2026, 12, 30), false},
        {"greeted a week ahead: on the day again", Day(2026, 12, 27), At(2027, 1, 3), true},
        {"greeted the day before: on the day again", Day(2027, 1, 2), At(2027, 1, 3, 0), true},
        {"greeted on the day", Day(2027, 1, 3), At(2027, 1, 3, 20), false},
        {"greeted eight days ahead: outside the week", Day(2026, 12, 26), At(2026, 12, 30), true},
        {"greeted in the week a year ago", Day(2025, 12, 30), At(2026, 12, 30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPerson person = Born(birthday, c.greeted);
        EXPECT_EQ(BirthdayToRemind(person, c.now).has_value(), c.listed);
        EXPECT_EQ(IsListedByReminder(person, c.now), c.listed);
        // The roster window says it is coming, greeted or not.
        EXPECT_TRUE(UpcomingBirthday(person, c.now));
    }
}

// A week of a birthday as the user lives it: reminded a week ahead, "Done",
// nothing until the day, reminded on the day, "Done", nothing until next
// year. "Later" keeps the entry away for the rest of the day, and "Undo"
// gives back exactly what was there.
TEST(Reminder, DoneOnABirthdayGreetsItOnceAWeekAheadAndOnceOnTheDay)
{
    // Ann's interval keeps her from falling due, so index 0 appears for her birthday alone. Index
    // 1 has been due since 2 December and stays listed throughout. Index 2 has its birthday in
    // June and must not turn up.
    TRoster persons;
    persons.Add(std::make_unique<TPerson>(Born({1986, 12, 20})));
    persons.Add(std::make_unique<TPerson>(TPerson{"due", 1, At(2026, 12, 1), std::nullopt}));
    persons.Add(std::make_unique<TPerson>(Born({0, 6, 1})));
    TPerson& ann = persons[0];
    const DaySerial weekAhead = At(2026, 12, 13, 9);
    EXPECT_EQ(PersonsToRemind(persons, weekAhead), (std::vector<std::size_t>{0, 1}));

    TReminderChange change = RecordContact(ann, weekAhead);
    // The greeting is stored as the bare day, while the last contact keeps the time, 09:00.
    EXPECT_EQ(ann.BirthdayGreeted, std::optional<DaySerial>(Day(2026, 12, 13)));
    EXPECT_EQ(ann.LastContact, weekAhead);
    EXPECT_FALSE(change.BirthdayGreetedBefore);
    for (const DaySerial later : {At(2026, 12, 14), At(2026, 12, 19, 23)})
        EXPECT_EQ(PersonsToRemind(persons, later), (std::vector<std::size_t>{1}));
    Undo(ann, change);
    EXPECT_FALSE(ann.BirthdayGreeted);
    EXPECT_TRUE(SameBits(ann.LastContact, At(2026, 12, 15)));
    // Done again after the undo, because the steps on the day itself need the greeting from a week
    // ahead.
    change = RecordContact(ann, weekAhead);

    const DaySerial onTheDay = At(2026, 12, 20, 8);
    EXPECT_EQ(PersonsToRemind(persons, onTheDay), (std::vector<std::size_t>{0, 1}));
    // "Later" on the day: gone until tomorrow, which is past the day.
    TPerson postponed = ann;
    Postpone(postponed, onTheDay);
    EXPECT_FALSE(IsListedByReminder(postponed, onTheDay + 0.5));
    // Postponing leaves the birthday itself unanswered: at 20:00 it is still to be reminded, and
    // just the listing is held back until midnight.
    EXPECT_TRUE(BirthdayToRemind(postponed, onTheDay + 0.5));

    const TReminderChange onDay = RecordContact(ann, onTheDay);
    EXPECT_EQ(ann.BirthdayGreeted, std::optional<DaySerial>(Day(2026, 12, 20)));
    // The change carries the greeting of 13 December that this "Done" replaces; the Undo below
    // puts it back instead of clearing it.
    EXPECT_EQ(onDay.BirthdayGreetedBefore, std::optional<DaySerial>(Day(2026, 12, 13)));
    EXPECT_EQ(PersonsToRemind(persons, onTheDay + 0.1), (std::vector<std::size_t>{1}));
    // A year on, seven days before the next birthday, the greeting of 20 December 2026 no longer
    // counts.
    EXPECT_EQ(PersonsToRemind(persons, At(2027, 12, 13)), (std::vector<std::size_t>{0, 1}));
    Undo(ann, onDay);
    EXPECT_EQ(ann.BirthdayGreeted, std::optional<DaySerial>(Day(2026, 12, 13)));
    EXPECT_EQ(ann.LastContact, weekAhead);

    // "Done" on a due person whose birthday is not near greets nothing.
    TPerson& due = persons[1];
    RecordContact(due, onTheDay);
    EXPECT_FALSE(due.BirthdayGreeted);
    // Greeted in June, with the next birthday months away: "Done" must leave that greeting as it
    // was, and the change must still record it for Undo.
    TPerson far = Born({0, 6, 1}, Day(2026, 6, 1));
    const TReminderChange farChange = RecordContact(far, onTheDay);
    EXPECT_EQ(far.BirthdayGreeted, std::optional<DaySerial>(Day(2026, 6, 1)));
    EXPECT_EQ(farChange.BirthdayGreetedBefore, far.BirthdayGreeted);
}

// Due and a birthday near: one entry. "Later" keeps both away.
TEST(Reminder, ADuePersonWithABirthdayIsListedOnce)
{
    TRoster persons;
    TPerson both = Born({1986, 12, 20});
    // With a last contact at noon on 15 December she is due after noon on the 16th. On the 18th
    // both reasons hold, the birthday being two days ahead.
    both.Interval = 1;
    persons.Add(std::make_unique<TPerson>(both));
    const DaySerial now = At(2026, 12, 18);
    EXPECT_EQ(PersonsToRemind(persons, now), (std::vector<std::size_t>{0}));
    Postpone(persons[0], now);
    EXPECT_TRUE(PersonsToRemind(persons, now + 0.25).empty());
    // Now is noon, so half a day later is the midnight at which the postponement ends, and the
    // single entry returns.
    EXPECT_EQ(PersonsToRemind(persons, now + 0.5), (std::vector<std::size_t>{0}));
}
