/*
 * Pins down when a person counts as due and how a roster holds its persons. The next contact is
 * the last contact plus the interval in days, the fraction of a serial being the time of day.
 * DueState weighs that moment and a postponement against now, and IsDue and IsToRemind are checked
 * against its answer. The tests share no state.
 */
#include "roster/Person.h"
#include "roster/Roster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace roster;

namespace {

// Due once `now` lies strictly after the next contact, whether postponed or
// not (the roster window marks both).
bool IsDue(const TPerson& person, DaySerial now)
{
    return DueState(person, now) != TDue::No;
}

} // namespace

TEST(Person, NextContactAndDueMoment)
{
    TPerson ann{"Ann", 25, 36960.375, std::nullopt};  // 10 March 2001, 09:00
    // 25 days after 10 March is 4 April at the same hour: 36960.375 + 25 = 36985.375. At that very
    // moment she is not yet due.
    EXPECT_EQ(NextContact(ann), 36985.375);
    const DaySerial nine = EncodeDaySerial(2001, 4, 4, 9, 0, 0, 0);
    const DaySerial oneMsLater = EncodeDaySerial(2001, 4, 4, 9, 0, 0, 1);
    EXPECT_FALSE(IsDue(ann, nine));
    EXPECT_TRUE(IsDue(ann, oneMsLater));
}

TEST(Person, ReaderDefaultsAreDueAtOnceAndNegativeIntervalsComeSooner)
{
    TPerson blank;
    EXPECT_EQ(NextContact(blank), 0.0);
    EXPECT_TRUE(IsDue(blank, 0.001));

    TPerson early{"Bob", -3, 100.5, std::nullopt};
    EXPECT_EQ(NextContact(early), 97.5);
    EXPECT_TRUE(IsDue(early, 98.0));
}

TEST(Person, NaNLastContactIsNeverDue)
{
    // Comparisons with NaN are false, so the check has to ask whether now is past the next
    // contact. Negating "not yet reached" would make her due.
    TPerson nan{"", 1, std::numeric_limits<double>::quiet_NaN(), std::nullopt};
    EXPECT_TRUE(std::isnan(NextContact(nan)));
    EXPECT_FALSE(IsDue(nan, 1e9));
}

TEST(Roster, KeepsOrderAndFindsByIdentity)
{
    TRoster persons;
    // The references are used after further Add calls, so a person must keep its address while the
    // roster grows.
    TPerson& a = persons.Add(std::make_unique<TPerson>(TPerson{"Same", 1, 0, std::nullopt}));
    TPerson& b = persons.Add(std::make_unique<TPerson>(TPerson{"Same", 1, 0, std::nullopt}));
    TPerson& c = persons.Add(std::make_unique<TPerson>(TPerson{"C", 2, 0, std::nullopt}));
    EXPECT_EQ(persons.Count(), 3u);
    EXPECT_EQ(persons.IndexOf(&a), 0);
    EXPECT_EQ(persons.IndexOf(&b), 1);  // equal values, other identity
    TPerson stranger{"Same", 1, 0, std::nullopt};
    EXPECT_EQ(persons.IndexOf(&stranger), -1);
    EXPECT_EQ(persons.IndexOf(nullptr), -1);

    auto removed = persons.Extract(1);
    // Ownership passes to the caller, which keeps b valid for the lookup below.
    EXPECT_EQ(removed.get(), &b);
    EXPECT_EQ(persons.Count(), 2u);
    EXPECT_EQ(&persons[1], &c);  // later persons move up
    EXPECT_EQ(persons.IndexOf(&b), -1);
    EXPECT_THROW(persons.Extract(2), std::out_of_range);
}

// "Later" as the reminder sees it, beside the overdue mark the roster window
// shows: one rule for every caller.
TEST(Person, DueStateWithAndWithoutAPostponement)
{
    const DaySerial noon = 46371.5;  // 15 December 2026, 12:00
    const DaySerial tomorrow = StartOfNextDay(noon);
    EXPECT_EQ(tomorrow, 46372.0);
    // The two limits differ: a next contact equal to now is not due, but a postponement equal to
    // now has ended.
    const struct {
        const char* what;
        TPerson person;
        DaySerial now;
        TDue due;
    } cases[] = {
        {"not due", {"A", 25, noon - 1, std::nullopt}, noon, TDue::No},
        {"due", {"A", 25, noon - 30, std::nullopt}, noon, TDue::Yes},
        {"postponed until tomorrow", {"A", 25, noon - 30, tomorrow}, noon, TDue::Postponed},
        {"postponement passed", {"A", 25, noon - 30, tomorrow}, tomorrow, TDue::Yes},
        {"postponed, not due anyway", {"A", 25, noon - 1, tomorrow}, noon, TDue::No},
        {"negative interval, postponed", {"A", -3, noon, tomorrow}, noon + 0.1, TDue::Postponed},
        {"negative interval, postponement passed", {"A", -3, noon, tomorrow}, tomorrow + 0.5, TDue::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DueState(c.person, c.now), c.due);
        EXPECT_EQ(IsDue(c.person, c.now), c.due != TDue::No);
        EXPECT_EQ(IsToRemind(c.person, c.now), c.due == TDue::Yes);
    }
    // The day after a day before 1900 starts as any other.
    EXPECT_EQ(StartOfNextDay(-1.25), -1.0);
}
