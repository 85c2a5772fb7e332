#include "roster/Calendar.h"

#include <gtest/gtest.h>

using namespace roster;

// Every day of the years 1 to 9999 converts to a date and back, and
// consecutive days walk the calendar without gaps.
TEST(Calendar, EveryDayRoundTripsAndFollowsItsPredecessor)
{
    CivilDate previous = CivilFromDays(MinDateDays);
    ASSERT_EQ(previous.Year, 1);
    ASSERT_EQ(previous.Month, 1);
    ASSERT_EQ(previous.Day, 1);
    for (std::int64_t days = MinDateDays; days <= MaxDateDays; ++days) {
        const CivilDate date = CivilFromDays(days);
        ASSERT_TRUE(IsValidDate(date.Year, date.Month, date.Day)) << days;
        ASSERT_EQ(DaysFromCivil(date.Year, date.Month, date.Day), days);
        if (days > MinDateDays) {
            const bool nextDay = date.Year == previous.Year && date.Month == previous.Month
                && date.Day == previous.Day + 1;
            const bool nextMonth = date.Year == previous.Year && date.Month == previous.Month + 1
                && date.Day == 1 && previous.Day == DaysInMonth(previous.Year, previous.Month);
            const bool nextYear = date.Year == previous.Year + 1 && date.Month == 1
                && date.Day == 1 && previous.Month == 12 && previous.Day == 31;
            ASSERT_TRUE(nextDay || nextMonth || nextYear) << days;
        }
        previous = date;
    }
    EXPECT_EQ(previous.Year, 9999);
    EXPECT_EQ(previous.Month, 12);
    EXPECT_EQ(previous.Day, 31);
}

TEST(Calendar, KnownSerials)
{
    EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(DaysFromCivil(1899, 12, 31), 1);
    EXPECT_EQ(DaysFromCivil(2001, 3, 10), 36960);
    EXPECT_EQ(DaysFromCivil(1, 1, 1), MinDateDays);
    EXPECT_EQ(DaysFromCivil(9999, 12, 31), MaxDateDays);
    EXPECT_EQ(DayOfWeek(0), 6);                            // a Saturday
    EXPECT_EQ(DayOfWeek(DaysFromCivil(2026, 12, 15)), 2);  // a Tuesday
    EXPECT_EQ(DayOfWeek(MinDateDays), 1);                  // 1 January 0001, a Monday
}

TEST(Calendar, LeapYearsByTheGregorianRule)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2001));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(2001, 2, 29));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_FALSE(IsValidDate(2001, 13, 1));
    EXPECT_FALSE(IsValidDate(2001, 4, 31));
}

TEST(Calendar, EncodesTimeOfDayToTheMillisecond)
{
    EXPECT_DOUBLE_EQ(EncodeDaySerial(2001, 3, 10, 9, 0, 0, 0), 36960.375);
    EXPECT_EQ(EncodeDaySerial(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_GT(EncodeDaySerial(2001, 4, 4, 9, 0, 0, 1), 36985.375);
    EXPECT_LT(EncodeDaySerial(2001, 4, 4, 23, 59, 59, 999), 36986.0);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_DOUBLE_EQ(EncodeDaySerial(1899, 12, 29, 6, 0, 0, 0), -1.25);
}
