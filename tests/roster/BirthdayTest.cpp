#include "roster/Birthday.h"

#include "roster/DateText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

using namespace roster;

namespace roster {
// For the failure messages.
std::ostream& operator<<(std::ostream& out, const TBirthday& birthday)
{
    return out << BirthdayFileText(birthday);
}
} // namespace roster

namespace {

FormatSettings Settings(const char* format, char separator)
{
    FormatSettings settings;
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

// The short date formats of the regional settings the program meets most.
const FormatSettings EnUs = Settings("M/d/yyyy", '/');
const FormatSettings Fallback = Settings("m/d/yy", '/');
const FormatSettings DeDe = Settings("dd.MM.yyyy", '.');
const FormatSettings DeShort = Settings("d.M.yyyy", '.');
const FormatSettings EnGb = Settings("dd/MM/yyyy", '/');
const FormatSettings Iso = Settings("yyyy-MM-dd", '-');

constexpr TBirthday Dec20th1986{1986, 12, 20};
constexpr TBirthday Dec20th{0, 12, 20};

} // namespace

TEST(Birthday, TheFileFormReadsBackAndRefusesWhatIsNoDay)
{
    const struct {
        const char* text;
        std::optional<TBirthday> birthday;
    } cases[] = {
        {"1986-12-20", Dec20th1986},
        {"--12-20", Dec20th},
        {"0001-01-01", TBirthday{1, 1, 1}},
        {"9999-12-31", TBirthday{9999, 12, 31}},
        {"2024-02-29", TBirthday{2024, 2, 29}},
        {"--02-29", TBirthday{0, 2, 29}},  // someone's, though not every year's
        {"2023-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"--02-30", std::nullopt},
        {"--04-31", std::nullopt},
        {"1986-13-01", std::nullopt},
        {"1986-00-10", std::nullopt},
        {"0000-12-20", std::nullopt},  // no year is "--"
        {"19861220", std::nullopt},    // the vCard's short forms are not the file's
        {"--1220", std::nullopt},
        {"1986-2-3", std::nullopt},
        {" 1986-12-20", std::nullopt},
        {"1986-12-20 ", std::nullopt},
        {"1986/12/20", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BirthdayOfFileText(c.text), c.birthday);
        if (c.birthday) {
            EXPECT_EQ(BirthdayFileText(*c.birthday), c.text);
        }
    }
}

// Shown in the user's short date format, the year in full; without a year,
// day and month alone in the format's order. What is shown reads back.
TEST(Birthday, TypedInTheShortDateFormatWithTheYearOptional)
{
    const struct {
        const FormatSettings& settings;
        TBirthday birthday;
        const char* shown;
    } cases[] = {
        {EnUs, Dec20th1986, "12/20/1986"},
        {EnUs, Dec20th, "12/20"},
        {EnUs, TBirthday{0, 3, 5}, "3/5"},
        {Fallback, Dec20th1986, "12/20/1986"},  // a two-digit year would read back as 2086
        {DeDe, Dec20th1986, "20.12.1986"},
        {DeDe, TBirthday{0, 3, 5}, "05.03."},
        {DeShort, TBirthday{0, 3, 5}, "5.3."},
        {EnGb, Dec20th1986, "20/12/1986"},
        {EnGb, Dec20th, "20/12"},
        {Iso, Dec20th1986, "1986-12-20"},
        {Iso, Dec20th, "12-20"},
        {Iso, TBirthday{0, 2, 29}, "02-29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(BirthdayToText(c.birthday, c.settings), c.shown);
        EXPECT_EQ(TextToBirthday(c.shown, c.settings, 2026), c.birthday);
    }
}

TEST(Birthday, ReadsWhatUsersTypeAndRefusesWhatIsNoDay)
{
    const struct {
        const FormatSettings& settings;
        const char* text;
        std::optional<TBirthday> birthday;
    } cases[] = {
        {DeDe, "20.12.", Dec20th},
        {DeDe, "20.12", Dec20th},
        {DeDe, " 20 . 12 . 1986 ", Dec20th1986},
        {DeDe, "20.12.86", TBirthday{2086, 12, 20}},  // TextToDate's rule: this century
        {DeDe, "20.12.0086", TBirthday{2086, 12, 20}},
        {DeDe, "1986-12-20", Dec20th1986},  // the file's form, which no short date is
        {DeDe, "--12-20", Dec20th},
        {DeDe, "29.02.", TBirthday{0, 2, 29}},
        {DeDe, "29.02.2024", TBirthday{2024, 2, 29}},
        {DeDe, "31.04.", std::nullopt},
        {DeDe, "29.02.2025", std::nullopt},
        {DeDe, "20.12.1986.", Dec20th1986},  // as TextToDate takes it
        {DeDe, "20.12.1986..", std::nullopt},
        {DeDe, "20/12", std::nullopt},
        {DeDe, "20", std::nullopt},
        {DeDe, "", std::nullopt},
        {DeDe, "Weihnachten", std::nullopt},
        {EnUs, "12/20", Dec20th},
        {EnUs, "12/20/", Dec20th},
        {EnUs, "20/12", std::nullopt},
        {EnUs, "2/29/2023", std::nullopt},
        {EnGb, "20/12/1986", Dec20th1986},
        {EnGb, "12/20/1986", std::nullopt},
        {Iso, "1986-12-20", Dec20th1986},
        {Iso, "12-20", Dec20th},
        {Iso, "04-31", std::nullopt},
        {Settings("d m yyyy", ' '), "20 12", Dec20th},
        {Settings("d m yyyy", ' '), "20  12 1986", Dec20th1986},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TryTextToBirthday(c.text, c.settings, 2026), c.birthday);
        if (c.birthday)
            continue;
        try {
            TextToBirthday(c.text, c.settings, 2026);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid date");
            EXPECT_EQ(e.Expected(), TypedDateForm(c.settings));
        }
    }
    // A current year outside the calendar leaves only full years, as with
    // TextToDate; none of them a birthday without a year.
    EXPECT_EQ(TryTextToBirthday("20.12.86", DeDe, std::numeric_limits<int>::max()), std::nullopt);
    EXPECT_EQ(TryTextToBirthday("20.12.00", DeDe, 50), std::nullopt);
    EXPECT_EQ(TryTextToBirthday("20.12.1986", DeDe, std::numeric_limits<int>::min()), Dec20th1986);
}

// A date as address books export it: ISO 8601 in any of its forms, or the
// exporting system's short date.
TEST(Birthday, ReadsTheDatesAddressBooksExport)
{
    const struct {
        const FormatSettings& settings;
        const char* text;
        std::optional<TBirthday> birthday;
    } cases[] = {
        {EnUs, "1996-04-15", TBirthday{1996, 4, 15}},
        {EnUs, "19960415", TBirthday{1996, 4, 15}},
        {EnUs, "--04-15", TBirthday{0, 4, 15}},
        {EnUs, "--0415", TBirthday{0, 4, 15}},
        {EnUs, " --04-15", TBirthday{0, 4, 15}},
        {EnUs, "1996-04-15T00:00:00Z", TBirthday{1996, 4, 15}},
        {EnUs, "19960415T000000", TBirthday{1996, 4, 15}},
        {EnUs, "0000-04-15", TBirthday{0, 4, 15}},  // some phones' "no year"
        {EnUs, "4/15/1996", TBirthday{1996, 4, 15}},
        {EnUs, "4/15/1996 0:00", TBirthday{1996, 4, 15}},
        {EnUs, "4/5/1996", TBirthday{1996, 4, 5}},   // both could be the month: the user's order
        {DeDe, "4/5/1996", TBirthday{1996, 5, 4}},
        {DeDe, "4/15/1996", TBirthday{1996, 4, 15}},  // 15 is no month: either way
        {EnUs, "15/4/1996", TBirthday{1996, 4, 15}},
        {DeDe, "15.04.1996", TBirthday{1996, 4, 15}},
        {DeDe, "15.04.", TBirthday{0, 4, 15}},
        {EnGb, "15/04/96", TBirthday{1996, 4, 15}},   // Windows' window: 1930 to 2029
        {EnGb, "15/04/29", TBirthday{2029, 4, 15}},
        {EnUs, "1996/4/15", TBirthday{1996, 4, 15}},
        {EnUs, "0/0/00", std::nullopt},  // Outlook's "none"
        {EnUs, "", std::nullopt},
        {EnUs, "13/13/1996", std::nullopt},
        {EnUs, "4/31/1996", std::nullopt},
        {EnUs, "1996-04", std::nullopt},   // a month alone
        {EnUs, "---15", std::nullopt},     // a day alone
        {EnUs, "1996", std::nullopt},
        {EnUs, "circa 1800", std::nullopt},
        {EnUs, "4/15.1996", std::nullopt},
        {EnUs, "1996-04-15junk", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BirthdayOfExportText(c.text, c.settings), c.birthday);
    }
}
