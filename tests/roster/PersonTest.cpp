#include "roster/Person.h"
#include "roster/Roster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace roster;

TEST(Person, NextContactAndDueMoment)
{
    TPerson ann{"Ann", 25, 36960.375};  // 10 March 2001, 09:00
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

    TPerson early{"Bob", -3, 100.5};
    EXPECT_EQ(NextContact(early), 97.5);
    EXPECT_TRUE(IsDue(early, 98.0));
}

TEST(Person, NaNLastContactIsNeverDue)
{
    TPerson nan{"", 1, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_TRUE(std::isnan(NextContact(nan)));
    EXPECT_FALSE(IsDue(nan, 1e9));
}

TEST(Roster, KeepsOrderAndFindsByIdentity)
{
    TRoster persons;
    TPerson& a = persons.Add(std::make_unique<TPerson>(TPerson{"Same", 1, 0}));
    TPerson& b = persons.Add(std::make_unique<TPerson>(TPerson{"Same", 1, 0}));
    TPerson& c = persons.Add(std::make_unique<TPerson>(TPerson{"C", 2, 0}));
    EXPECT_EQ(persons.Count(), 3u);
    EXPECT_EQ(persons.IndexOf(&a), 0);
    EXPECT_EQ(persons.IndexOf(&b), 1);  // equal values, other identity
    TPerson stranger{"Same", 1, 0};
    EXPECT_EQ(persons.IndexOf(&stranger), -1);
    EXPECT_EQ(persons.IndexOf(nullptr), -1);

    auto removed = persons.Extract(1);
    EXPECT_EQ(removed.get(), &b);
    EXPECT_EQ(persons.Count(), 2u);
    EXPECT_EQ(&persons[1], &c);  // later persons move up
    EXPECT_EQ(persons.IndexOf(&b), -1);
    EXPECT_THROW(persons.Extract(2), std::out_of_range);
}
