#include "roster/DateText.h"
#include "roster/Errors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace roster;

namespace {

FormatSettings Settings(const char* format, char separator)
{
    FormatSettings settings;
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

const FormatSettings Us = Settings("m/d/yy", '/');
const FormatSettings German = Settings("dd.mm.yyyy", '.');
const FormatSettings Iso = Settings("yyyy/mm/dd", '-');

constexpr DaySerial March10th2001 = 36960.0;

} // namespace

TEST(DateToText, ShortDateFormats)
{
    struct Case {
        const FormatSettings& settings;
        DaySerial serial;
        const char* text;
    };
    const Case cases[] = {
        {Us, 36960.375, "3/10/01"},
        {Us, 0.0, "12/30/99"},
        {Us, static_cast<DaySerial>(MaxDateDays), "12/31/99"},
        {German, 36960.375, "10.03.2001"},
        {German, 1.0, "31.12.1899"},
        {Iso, 36960.375, "2001-03-10"},
        {Settings("DD/MM/YYYY", '.'), 36960.0, "10.03.2001"},
        {Settings("d/m/y", '/'), 36960.0, "10/3/01"},
        {Settings("yyy", '/'), 36960.0, "2001"},
        {Settings("yyyyy", '/'), 36960.0, "2001"},
        {Settings("ddd dd-mmm-yy", '/'), 36960.0, "Sat 10-Mar-01"},
        {Settings("dddd, mmmm d, yyyy", '/'), 36960.0, "Saturday, March 10, 2001"},
        {Settings("DdDd MmMm", '/'), 36961.0, "Sunday March"},
        {Settings("ddddd", '/'), 36962.0, "Monday"},
        // Quoted text is copied without its quotes, even letters and "/";
        // every other character is copied as it is.
        {Settings("'Day' d \"of/m\" m", '-'), 36960.0, "Day 10 of/m 3"},
        {Settings("d 'dmy/", '-'), 36960.0, "10 dmy/"},
        {Settings("d.m h:n e", '-'), 36960.0, "10.3 h:n e"},
        {Settings("", '/'), 36960.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateToText(c.serial, c.settings), c.text)
            << c.settings.ShortDateFormat << " " << c.serial;
}

TEST(DateToText, NamesComeFromTheSettings)
{
    FormatSettings settings = Settings("dddd ddd d mmmm mmm", '/');
    settings.LongDayNames[6] = "Samstag";
    settings.ShortDayNames[6] = "Sa";
    settings.LongMonthNames[2] = "M\xC3\xA4rz";
    settings.ShortMonthNames[2] = "M\xC3\xA4r";
    EXPECT_EQ(DateToText(March10th2001, settings), "Samstag Sa 10 M\xC3\xA4rz M\xC3\xA4r");
}

// The serial is rounded to the millisecond before its date is taken; before
// 1899 the integer part is the date and the fraction counts forward.
TEST(DateToText, RoundsToTheMillisecondThenTakesTheDate)
{
    const DaySerial ms = 1.0 / 86400000.0;
    EXPECT_EQ(DateToText(March10th2001 + 1.0 - 0.4 * ms, Us), "3/11/01");
    EXPECT_EQ(DateToText(March10th2001 + 1.0 - 0.6 * ms, Us), "3/10/01");
    EXPECT_EQ(DateToText(-1.25, Us), "12/29/99");
    EXPECT_EQ(DateToText(-0.5, Us), "12/30/99");
    EXPECT_EQ(DateToText(-0.9999999999, Us), "12/29/99");
}

TEST(DateToText, OnlyTheYears1To9999HaveAText)
{
    EXPECT_EQ(DateToText(static_cast<DaySerial>(MinDateDays), German), "01.01.0001");
    EXPECT_EQ(DateToText(MinDateDays - 0.5, German), "01.01.0001");
    EXPECT_EQ(DateToText(MaxDateDays + 0.999, German), "31.12.9999");
    EXPECT_EQ(DateToText(static_cast<DaySerial>(MinDateDays), Us), "1/1/01");

    const DaySerial outside[] = {
        MinDateDays - 1.0, MaxDateDays + 1.0, MaxDateDays + 0.9999999999,
        3.0e6, -3.0e6, 1e15, -1e15, 1e300, DBL_MAX, -DBL_MAX,
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    };
    for (const DaySerial serial : outside)
        EXPECT_EQ(DateToText(serial, German), "") << serial;
    EXPECT_EQ(DateToText(std::numeric_limits<double>::denorm_min(), German), "30.12.1899");
}

TEST(TextToDate, ReadsTypedDates)
{
    struct Case {
        const FormatSettings& settings;
        const char* text;
        DaySerial serial;
    };
    const DaySerial march10th2024 = static_cast<DaySerial>(DaysFromCivil(2024, 3, 10));
    const Case cases[] = {
        {Us, "3/10/01", March10th2001},
        {Us, " 3 / 10 / 01 ", March10th2001},
        {Us, "3/10/2001/", March10th2001},
        {Us, "3/10/2001 / ", March10th2001},
        {Us, "03/010/0001", March10th2001},  // leading zeros aside, four digits
        {Us, "3/10", march10th2024},
        {Us, " 3 /10 ", march10th2024},
        {Us, "3/10/0", static_cast<DaySerial>(DaysFromCivil(2000, 3, 10))},
        {Us, "3/10/99", static_cast<DaySerial>(DaysFromCivil(2099, 3, 10))},
        {Us, "3/10/100", static_cast<DaySerial>(DaysFromCivil(100, 3, 10))},
        {Us, "12/31/9999", static_cast<DaySerial>(MaxDateDays)},
        {Us, "2/29/2000", static_cast<DaySerial>(DaysFromCivil(2000, 2, 29))},
        {Us, "2/29/2024", static_cast<DaySerial>(DaysFromCivil(2024, 2, 29))},
        {Us, "2/29", static_cast<DaySerial>(DaysFromCivil(2024, 2, 29))},
        {German, "10.3.2001", March10th2001},
        {German, "10.03.01", March10th2001},
        {German, "10.3", march10th2024},
        {German, "31.12.1899", 1.0},
        {Iso, "2001-3-10", March10th2001},
        {Iso, "01-03-10", March10th2001},
        {Iso, "3-10", march10th2024},  // two numbers are month and day
        // The first of d, m, y or e in the format decides the order.
        {Settings("ee/mm/dd", '/'), "2001/3/10", March10th2001},
        {Settings("'Mon' dd/mm", '/'), "3/10/2001", March10th2001},
        {Settings("'day' yy/mm/dd", '/'), "10/3/2001", March10th2001},
        {Settings("", '/'), "3/10/2001", March10th2001},
        // A space as the separator: the spaces are the separator.
        {Settings("d/m/yyyy", ' '), "10 3  2001 ", March10th2001},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(TextToDate(c.text, c.settings, 2024), c.serial)
                << c.settings.ShortDateFormat << " '" << c.text << "'";
        } catch (const EConvertError& e) {
            ADD_FAILURE() << c.settings.ShortDateFormat << " '" << c.text << "': " << e.what();
        }
    }
}

TEST(TextToDate, RejectsWithTheWholeText)
{
    struct Case {
        const FormatSettings& settings;
        const char* text;
    };
    const Case cases[] = {
        {Us, ""},
        {Us, "   "},
        {Us, "3"},
        {Us, "3/"},
        {Us, "3/10/"},          // a separator asks for a third number
        {Us, "/3/10"},
        {Us, "3-10-01"},        // only the date separator divides
        {Us, "3/10/01 9:00"},   // nothing may follow
        {Us, "3/10/01//"},
        {Us, "3/10/12345"},     // the year stops after four digits
        {Us, "3/10/-1"},
        {Us, "+3/10/01"},
        {Us, "2/29/2001"},      // not a leap year
        {Us, "2/29/1900"},      // centuries are not, unless divisible by 400
        {Us, "2/30/2000"},
        {Us, "4/31/2001"},
        {Us, "13/1/2001"},
        {Us, "0/1/2001"},
        {Us, "1/0/2001"},
        {Us, "1/32/2001"},
        {Us, "2/29/23"},        // 2023
        {German, "10.3."},
        {German, "10/3/2001"},
        {German, "31.4.2001"},
        {Iso, "2001/3/10"},
        {Settings("d/m/yyyy", ' '), "10 3 2001 x"},
    };
    for (const Case& c : cases) {
        try {
            TextToDate(c.text, c.settings, 2024);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid date");
            EXPECT_EQ(e.Expected(), TypedDateForm(c.settings));
        }
    }
}

// The form told is the one the reader takes: its example reads back as
// 15 December 2026.
TEST(TypedDateForm, TellsTheOrderTheReaderTakes)
{
    struct Case {
        const FormatSettings& settings;
        const char* form;
    };
    const Case cases[] = {
        {Us, "month, day and year as 12/15/2026"},
        {German, "day, month and year as 15.12.2026"},
        {Iso, "year, month and day as 2026-12-15"},
        {Settings("dd/mm/yy", ' '), "day, month and year as 15 12 2026"},
    };
    for (const Case& c : cases) {
        const std::string form = TypedDateForm(c.settings);
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(TextToDate(form.substr(form.rfind(" as ") + 4), c.settings, 2024), DaysFromCivil(2026, 12, 15))
            << form;
    }
}

TEST(DateToLongText, TheLongFormatWithItsNames)
{
    FormatSettings german = German;
    german.LongDateFormat = "d. mmmm yyyy";
    german.LongMonthNames[9] = "Oktober";
    FormatSettings quoted = Us;
    quoted.LongDateFormat = "d 'de' mmmm 'de' yyyy";
    EXPECT_EQ(DateToLongText(46300.75, Us), "October 5, 2026");
    EXPECT_EQ(DateToLongText(46300.75, german), "5. Oktober 2026");
    EXPECT_EQ(DateToLongText(46300.0, quoted), "5 de October de 2026");
    EXPECT_EQ(DateToLongText(36960.375, Us), "March 10, 2001");
    EXPECT_EQ(DateToLongText(std::numeric_limits<double>::quiet_NaN(), Us), "");
}

TEST(TextToDate, TwoDigitYearsFallInTheCurrentCentury)
{
    EXPECT_EQ(TextToDate("3/10/01", Us, 1999), DaysFromCivil(1901, 3, 10));
    EXPECT_EQ(TextToDate("3/10/01", Us, 2000), DaysFromCivil(2001, 3, 10));
    EXPECT_EQ(TextToDate("3/10/99", Us, 2099), DaysFromCivil(2099, 3, 10));
    EXPECT_EQ(TextToDate("3/10/99", Us, 2100), DaysFromCivil(2199, 3, 10));
    EXPECT_EQ(TextToDate("3/10/0099", Us, 2024), DaysFromCivil(2099, 3, 10));
    EXPECT_EQ(TextToDate("3/10", Us, 1987), DaysFromCivil(1987, 3, 10));
    EXPECT_EQ(TextToDate("3/10/2001", Us, 1987), March10th2001);
    // A current year past 9999 or before 1 leaves only full years.
    EXPECT_THROW(TextToDate("3/10/01", Us, std::numeric_limits<int>::max()), EConvertError);
    EXPECT_THROW(TextToDate("3/10", Us, 0), EConvertError);
    EXPECT_EQ(TextToDate("3/10/2001", Us, std::numeric_limits<int>::min()), March10th2001);
}

// Every day from the year 100 on is shown and read back as itself (earlier
// years are typed as two digits and land in the current century).
TEST(DateText, EveryDayRoundTrips)
{
    const std::int64_t first = DaysFromCivil(100, 1, 1);
    for (const FormatSettings* settings : {&Iso, &German}) {
        for (std::int64_t days = first; days <= MaxDateDays; ++days) {
            const DaySerial serial = static_cast<DaySerial>(days);
            // 18:00 of the day; before 1899 the time counts away from zero.
            const std::string text = DateToText(serial + (days < 0 ? -0.75 : 0.75), *settings);
            ASSERT_EQ(TextToDate(text, *settings, 2024), serial) << text;
        }
    }
    EXPECT_EQ(TextToDate(DateToText(DaysFromCivil(99, 12, 31), Iso), Iso, 2024),
              DaysFromCivil(2099, 12, 31));
}
