/*
 * Checks that a roster turned into text by WriteRoster comes back unchanged through ReadRoster,
 * and that text the reader cannot take in survives the next save. Most tests go through two
 * helpers, Write and Read, which translate between a TRoster and plain Row values, so that
 * expected results can be written as tables. Tests of reminders, birthdays, notes and unknown
 * lines work on TRoster directly, since Row does not carry those. A load that stops on a bad value
 * is judged by three things together: the persons appended before it, the tail kept from the
 * failing block on, and the error.
 */
#include "roster/RosterFile.h"

#include "roster/Convert.h"
#include "roster/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace roster;
using namespace std::string_literals;

namespace {

// Holds the three basic values of a person in a form that can be compared and listed in braces.
// What a person has beyond these is not seen by a comparison of rows.
struct Row {
    std::string Name;
    std::int32_t Interval = 0;
    double LastContact = 0.0;

    // The serials are compared exactly, without a tolerance, so a row only matches if the decimal
    // text gave back an equal double.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator through the namespace of Row and prints a failed comparison in
// the brace form the tables use. The point is fixed, so the output does not depend on the
// separator under test.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{\"" << row.Name << "\", " << row.Interval << ", "
               << FloatToStr(row.LastContact, '.') << "}";
}

using Rows = std::vector<Row>;

// Copies the persons out in roster order, so comparing two results also checks the order.
Rows RowsOf(const TRoster& persons)
{
    Rows rows;
    for (std::size_t i = 0; i < persons.Count(); ++i)
        rows.push_back({persons[i].Name, persons[i].Interval, persons[i].LastContact});
    return rows;
}

// The reverse of RowsOf. Each person is allocated on its own and handed over to the roster; the
// members not set here keep their defaults, so no optional line is expected when such a roster is
// written.
TRoster RosterOf(const Rows& rows)
{
    TRoster persons;
    for (const Row& row : rows) {
        auto person = std::make_unique<TPerson>();
        person->Name = row.Name;
        person->Interval = row.Interval;
        person->LastContact = row.LastContact;
        persons.Add(std::move(person));
    }
    return persons;
}

// Changes the separator only; the other settings stay as FormatSettings sets them up.
FormatSettings WithSeparator(char separator)
{
    FormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

// The outcome of one load: the persons appended, the kept tail and, when the
// load stopped, the error's class and message.
struct Load {
    Rows Persons;
    std::string Tail;
    // Stays empty when the load ran to its end, so comparing it with "" is the check for success.
    std::string Error;
};

// Loads into a new roster and turns an exception into data. The persons are collected after the
// catch, so those appended before a bad value are part of the result. An exception that does not
// derive from Exception passes through and fails the test.
Load Read(std::string_view data, char separator = '.')
{
    TRoster persons;
    Load load;
    // A tail that the load leaves untouched shows up as "stale"; starting from an empty string, it
    // would look like a correct empty tail.
    load.Tail = "stale";
    try {
        ReadRoster(data, WithSeparator(separator), persons, load.Tail);
    } catch (const Exception& e) {
        // The class name in front tells apart errors of different kinds, such as EOverflow and
        // EConvertError, which the tables expect for different numbers.
        load.Error = e.ClassName() + ": "s + e.what();
    }
    load.Persons = RowsOf(persons);
    return load;
}

// The tail is what an earlier load kept; it goes behind the blocks of the rows.
std::string Write(const Rows& rows, char separator = '.', std::string_view tail = {})
{
    return WriteRoster(RosterOf(rows), WithSeparator(separator), tail);
}

} // namespace

// An empty name still gets its line, with the space after the key, and a whole serial is written
// without a fraction: 36960.0 becomes 36960.
TEST(WriteRoster, WritesOneFourLineBlockPerPersonInRosterOrder)
{
    EXPECT_EQ(Write({{"Ann Lee", 25, 36960.375}, {"", -3, 36960.0}, {"Bob", 0, 0.0}}),
              "Name Ann Lee\r\nContactInterval 25\r\nLastContact 36960.375\r\n\r\n"
              "Name \r\nContactInterval -3\r\nLastContact 36960\r\n\r\n"
              "Name Bob\r\nContactInterval 0\r\nLastContact 0\r\n\r\n");
    // The separator reaches the serial only; keys, interval and line ends stay the same.
    EXPECT_EQ(Write({{"A", 1, 36960.375}}, ','),
              "Name A\r\nContactInterval 1\r\nLastContact 36960,375\r\n\r\n");
    EXPECT_EQ(Write({}), "");
}

TEST(WriteRoster, TheSmallestIntervalStopsTheNextLoadWithoutLoss)
{
    // Written in decimal, which the integer conversion refuses: the load stops
    // there and keeps that block and the rest for the next save.
    const Rows rows = {{"A", 1, 1.0}, {"B", std::numeric_limits<std::int32_t>::min(), 1.0}, {"C", 2, 2.0}};
    const std::string text = Write(rows);
    const std::string blockB = "Name B\r\nContactInterval -2147483648\r\nLastContact 1\r\n\r\n";
    // The position of this block is used again below as the start of the expected tail; if it were
    // missing, substr would throw there.
    EXPECT_NE(text.find(blockB), std::string::npos);
    const Load load = Read(text);
    EXPECT_EQ(load.Error, "EConvertError: '-2147483648' is not a valid integer value");
    EXPECT_EQ(load.Persons, (Rows{{"A", 1, 1.0}}));
    EXPECT_EQ(load.Tail, text.substr(text.find(blockB)));
    // Person A comes from the roster, B and C from the tail, and together they give the first text
    // again.
    EXPECT_EQ(Write(load.Persons, '.', load.Tail), text);
}

TEST(ReadRoster, ReadsBlocksByTheLineRules)
{
    // The data are std::string so that NUL bytes written with the s suffix count; a plain
    // character pointer would end at the first one. The literal with 0x1A before a B is split in
    // two because B would otherwise be read as a further hex digit. In the case where only one LF
    // goes with a CR, the lines are "Name A", an empty one and then a single LF, which is not
    // empty and so starts a second record.
    const struct {
        const char* what;
        std::string data;
        Rows persons;
    } cases[] = {
        {"a written block", "Name Ann Lee\r\nContactInterval 25\r\nLastContact 36960.375\r\n\r\n",
         {{"Ann Lee", 25, 36960.375}}},
        {"empty data", "", {}},
        {"two spaces keep a leading space in the name", "Name  Ann Lee\r\n\r\n", {{" Ann Lee", 0, 0.0}}},
        {"keys are case-sensitive, the block still counts", "name Ann\r\n\r\n", {{"", 0, 0.0}}},
        {"runs of empty lines create nothing",
         "\r\n\r\n\r\nName A\r\n\r\n\r\n\r\nName B\r\n\r\n\r\n", {{"A", 0, 0.0}, {"B", 0, 0.0}}},
        {"lines in another order, lines missing",
         "LastContact 2.5\r\nName B\r\n\r\nContactInterval 7\r\n\r\n", {{"B", 0, 2.5}, {"", 7, 0.0}}},
        {"a later line of the same key wins", "Name A\r\nName B\r\nContactInterval 1\r\nContactInterval 2\r\n\r\n",
         {{"B", 2, 0.0}}},
        {"unknown keys and lines without a key set nothing",
         "Phone 123\r\nName A\r\nNameX B\r\n Name C\r\nName\r\nLastContact\r\n\r\n", {{"A", 0, 0.0}}},
        {"a line of spaces starts a record", "   \r\n\r\n", {{"", 0, 0.0}}},
        {"an empty name", "Name \r\nContactInterval 4\r\n\r\n", {{"", 4, 0.0}}},
        {"values may hold spaces", "Name  a  b  \r\nContactInterval  12\r\nLastContact  1.5  \r\n\r\n",
         {{" a  b  ", 12, 1.5}}},
        {"hexadecimal interval", "ContactInterval $FFFFFFFF\r\n\r\n", {{"", -1, 0.0}}},
        {"in a text with CR, a lone LF does not end a line", "Name A\nContactInterval 5\r\n\r\nName B\n",
         {{"A\nContactInterval 5", 0, 0.0}, {"B\n", 0, 0.0}}},
        {"in a text without CR, LF ends lines", "Name A\nContactInterval 5\n\nName B\n",
         {{"A", 5, 0.0}, {"B", 0, 0.0}}},
        {"a byte order mark is no part of the first key", "\xEF\xBB\xBFName A\r\n\r\n", {{"A", 0, 0.0}}},
        {"a serial under the other decimal separator", "LastContact 2,5\r\n\r\n", {{"", 0, 2.5}}},
        {"CR alone ends a line", "Name A\rContactInterval 3\r\rName B\r\r", {{"A", 3, 0.0}, {"B", 0, 0.0}}},
        {"only one LF goes with a CR", "Name A\r\n\r\n\n\r\n", {{"A", 0, 0.0}, {"", 0, 0.0}}},
        {"0x1A ends the data", "Name A\r\n\r\n\x1AName B\r\n\r\n", {{"A", 0, 0.0}}},
        {"0x1A inside a line", "Name A\x1A" "B\r\n\r\nName C\r\n\r\n", {{"A", 0, 0.0}}},
        {"a block cut off by the end of the data", "Name A\r\n\r\nName B\r\nContactInterval 5",
         {{"A", 0, 0.0}, {"B", 5, 0.0}}},
        {"a last line without CR", "Name A", {{"A", 0, 0.0}}},
        {"NUL bytes are name bytes", "Name A\0B\0\r\n\r\n"s, {{"A\0B\0"s, 0, 0.0}}},
        {"8-bit names stay bytes", "Name J\xF6rg \xC3\xA9\r\n\r\n", {{"J\xF6rg \xC3\xA9", 0, 0.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Load load = Read(c.data);
        EXPECT_EQ(load.Error, "");
        // The expected tail runs from the first 0x1A, that byte included, to the end. Without one,
        // find gives npos, which min lowers to the size, so substr returns an empty string instead
        // of throwing. For "Name A" with two CR LF pairs before the 0x1A, the tail starts at index
        // 10.
        EXPECT_EQ(load.Tail, c.data.substr(std::min(c.data.find('\x1A'), c.data.size())));
        EXPECT_EQ(load.Persons, c.persons);
    }
}

TEST(ReadRoster, AppendsAfterPersonsAlreadyHeld)
{
    TRoster persons = RosterOf({{"First", 1, 1.0}});
    std::string tail;
    // There is no number in this text, so the default settings do for any separator.
    ReadRoster("Name Second\r\n\r\n", FormatSettings{}, persons, tail);
    EXPECT_EQ(RowsOf(persons), (Rows{{"First", 1, 1.0}, {"Second", 0, 0.0}}));
}

// Every case puts a good block in front of the failing one, so the load has something to keep on
// either side of the stop.
TEST(ReadRoster, ABadValueStopsTheLoadAndKeepsTheRestForTheNextSave)
{
    const std::string good = "Name A\r\nContactInterval 1\r\nLastContact 2\r\n\r\n";
    // The failing block is kept from its first line, even when that line sets nothing, as with
    // "junk". The two large exponents give different errors: 1e499 is an overflow, while 1e500 is
    // refused as text.
    const struct {
        const char* what;
        std::string rest;  // from the start of the failing block on
        std::string error;
        char separator = '.';
    } cases[] = {
        {"bad interval",
         "Name B\r\nContactInterval x\r\nLastContact 3\r\n\r\nName C\r\n\r\n",
         "EConvertError: 'x' is not a valid integer value"},
        {"empty interval", "Name B\r\nContactInterval \r\n\r\n",
         "EConvertError: '' is not a valid integer value"},
        {"interval out of range", "ContactInterval -2147483648\r\nName B\r\n\r\n",
         "EConvertError: '-2147483648' is not a valid integer value"},
        {"number under neither decimal separator", "Name B\r\nLastContact 36.960,375\r\n\r\n",
         "EConvertError: '36.960,375' is not a valid floating point value", ','},
        {"a grouped number under the other", "Name B\r\nRemindFrom 36,960.375\r\n\r\n",
         "EConvertError: '36,960.375' is not a valid floating point value", '.'},
        {"number too large", "Name B\r\nLastContact 1e499\r\n\r\n", "EOverflow: Floating point overflow"},
        {"the block began with a line that sets nothing", "junk\r\nLastContact 1e500\r\nName B\r\n",
         "EConvertError: '1e500' is not a valid floating point value"},
        {"the tail runs past 0x1A to the physical end",
         "Name B\r\nContactInterval 1.5\r\n\r\n\x1AName C\r\n\r\n\x1A\0junk"s,
         "EConvertError: '1.5' is not a valid integer value"},
        {"in a block cut off by the end", "Name B\r\nContactInterval ?",
         "EConvertError: '?' is not a valid integer value"},
        {"a birthday that is no day", "Name B\r\nBirthday 1986-02-30\r\n\r\nName C\r\n\r\n",
         "EConvertError: '1986-02-30' is not a valid date"},
        {"a birthday of text", "Name B\r\nBirthday abc\r\n\r\n", "EConvertError: 'abc' is not a valid date"},
        {"a birthday in a short date format", "Name B\r\nBirthday 20.12.1986\r\n\r\n",
         "EConvertError: '20.12.1986' is not a valid date"},
        {"a greeted day without its year", "Name B\r\nBirthdayGreeted --12-20\r\n\r\n",
         "EConvertError: '--12-20' is not a valid date"},
    };
    // The one person of the good block. The failing block may already have set a name by the time
    // its bad value is met, but that half-filled person must not be appended.
    const Rows before = {{"A", 1, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The extra empty line between the blocks belongs to neither: the tail has to start
        // exactly at the failing block, not at this line.
        const Load load = Read(good + "\r\n" + c.rest, c.separator);
        EXPECT_EQ(load.Error, c.error);
        EXPECT_EQ(load.Persons, before);
        EXPECT_EQ(load.Tail, c.rest);

        // The next save writes the roster and then the tail unchanged, so a
        // later load stops at the same place again, having lost nothing.
        Rows saved = load.Persons;
        // A person added after the failed load is written before the tail, so the later load reads
        // it before it reaches the bad value.
        saved.push_back({"Added", 5, 6.0});
        const std::string written = Write(saved, c.separator, load.Tail);
        EXPECT_EQ(written, Write(saved, c.separator) + c.rest);
        const Load again = Read(written, c.separator);
        EXPECT_EQ(again.Error, c.error);
        EXPECT_EQ(again.Persons, saved);
        EXPECT_EQ(again.Tail, c.rest);
    }
}

// With no good block in front, the tail is the whole text, so a save with an empty roster would
// lose nothing.
TEST(ReadRoster, ABadValueInTheFirstBlockAppendsNothing)
{
    const std::string data = "Name A\r\nLastContact yesterday\r\n\r\nName B\r\n\r\n";
    const Load load = Read(data);
    EXPECT_EQ(load.Error, "EConvertError: 'yesterday' is not a valid floating point value");
    EXPECT_EQ(load.Persons, Rows{});
    EXPECT_EQ(load.Tail, data);
}

TEST(RosterFile, AWrittenRosterReadsBackIdentically)
{
    std::string allBytes;
    // A name can hold every byte but two: CR ends the line and 0x1A ends the data. LF stays in,
    // because the written text contains CR and a lone LF is then an ordinary byte. The counter is
    // an int, as an 8-bit one could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != 0x1A)
            allBytes += static_cast<char>(b);
    // The intervals include both ends of what can be read back: the largest 32-bit value and
    // -2147483647, one above the smallest value, which the reader refuses.
    const Rows rows = {
        {"Ann Lee", 25, 36960.375},
        {"", 0, 0.0},
        {" leading and trailing ", -7, -1.5},
        {allBytes, std::numeric_limits<std::int32_t>::max(), 46371.623456713},
        {"\n", -1, 1e-5},
        {"Name Ann", -2147483647, 1.5e20},
        {std::string(100000, 'x'), 1, 2958465.99999999},
    };
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const Load load = Read(Write(rows, separator), separator);
        EXPECT_EQ(load.Error, "");
        EXPECT_EQ(load.Persons, rows);
    }
}

// "Later" adds one line to a block, after LastContact and only where set.
TEST(RosterFile, ARemindFromLineReadsAndWritesBackByteForByte)
{
    // RemindFrom is a whole day here, so its line is the same under both separators and only the
    // LastContact text has to be passed in.
    const auto ann = [](const char* lastContact) {
        return "Name Ann\r\nContactInterval 25\r\nLastContact "s + lastContact + "\r\nRemindFrom 46372\r\n\r\n";
    };
    const std::string bob = "Name Bob\r\nContactInterval 3\r\nLastContact 46300\r\n\r\n";
    for (const auto& [separator, data] : {std::pair{'.', ann("36960.375") + bob}, std::pair{',', ann("36960,375") + bob}}) {
        SCOPED_TRACE(separator);
        TRoster persons;
        std::string tail;
        ReadRoster(data, WithSeparator(separator), persons, tail);
        // Stops the test before a missing person is indexed below.
        ASSERT_EQ(persons.Count(), 2u);
        EXPECT_EQ(persons[0].RemindFrom, std::optional<DaySerial>(46372.0));
        // Bob has no such line, so the value stays unset, and the writer then leaves the line out;
        // writing a default would break the comparison of bytes that follows.
        EXPECT_FALSE(persons[1].RemindFrom);
        EXPECT_EQ(WriteRoster(persons, WithSeparator(separator)), data);
    }
    // A fraction is written as LastContact's is.
    TRoster later;
    later.Add(std::make_unique<TPerson>(TPerson{"C", 1, 2.0, 46372.25}));
    EXPECT_EQ(WriteRoster(later, WithSeparator(',')),
              "Name C\r\nContactInterval 1\r\nLastContact 2\r\nRemindFrom 46372,25\r\n\r\n");

    // A bad value is a bad value like any other: the rest of the file is kept.
    const std::string bad = "Name Cid\r\nContactInterval 1\r\nLastContact 2\r\nRemindFrom soon\r\n\r\n";
    // The bad block stands between two good ones: Bob is taken in, while Ann, though valid, stays
    // in the tail because the load does not go on past the error.
    const Load load = Read(bob + bad + ann("1"));
    EXPECT_EQ(load.Error, "EConvertError: 'soon' is not a valid floating point value");
    EXPECT_EQ(load.Persons, (Rows{{"Bob", 3, 46300.0}}));
    EXPECT_EQ(load.Tail, bad + ann("1"));
}

// A birthday and the day it was last greeted are two more lines, after the
// note and before the lines of unknown keys, each only where set; the same
// under either decimal separator.
TEST(RosterFile, BirthdayLinesReadAndWriteBackByteForByte)
{
    const std::string ann = "Name Ann\r\nContactInterval 25\r\nLastContact 46300\r\nNote hi\r\n"
                            "Birthday 1986-12-20\r\nBirthdayGreeted 2026-12-13\r\nPhone 123\r\n\r\n";
    // A birthday without a year is written with two leading hyphens and held with year 0, as the
    // comparison with {0, 2, 29} shows. February 29 is accepted in this form.
    const std::string bob = "Name Bob\r\nContactInterval 3\r\nLastContact 46300\r\nBirthday --02-29\r\n\r\n";
    const std::string cid = "Name Cid\r\nContactInterval 3\r\nLastContact 46300\r\n\r\n";
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        TRoster persons;
        std::string tail;
        ReadRoster(ann + bob + cid, WithSeparator(separator), persons, tail);
        ASSERT_EQ(persons.Count(), 3u);
        EXPECT_EQ(persons[0].Birthday, (TBirthday{1986, 12, 20}));
        // The greeted day is a date in the text but a day serial in memory: 2026-12-13 is 46369.
        EXPECT_EQ(persons[0].BirthdayGreeted, std::optional<DaySerial>(46369.0));
        EXPECT_EQ(persons[0].OtherLines, std::vector<std::string>{"Phone 123"});
        EXPECT_EQ(persons[1].Birthday, (TBirthday{0, 2, 29}));
        EXPECT_FALSE(persons[1].BirthdayGreeted);
        EXPECT_FALSE(persons[2].Birthday);
        EXPECT_EQ(WriteRoster(persons, WithSeparator(separator)), ann + bob + cid);
    }
    // Written after the note wherever the lines stood in the file; a greeted
    // day is written as its date, whatever time of it was set.
    TRoster persons;
    std::string tail;
    ReadRoster("Name D\r\nBirthdayGreeted 2026-01-02\r\nBirthday --01-03\r\nNote n\r\n\r\n", WithSeparator('.'),
               persons, tail);
    // Three quarters of a day make it 18:00 on the same date, so the writer must drop the fraction
    // and not round up to January 3.
    persons[0].BirthdayGreeted = *persons[0].BirthdayGreeted + 0.75;
    EXPECT_EQ(WriteRoster(persons, WithSeparator('.')),
              "Name D\r\nContactInterval 0\r\nLastContact 0\r\nNote n\r\nBirthday --01-03\r\n"
              "BirthdayGreeted 2026-01-02\r\n\r\n");
}

// A note is one more line, "Note " and the text with the bytes that would
// end a line or the file escaped; written only where there is one.
TEST(RosterFile, ANoteIsEscapedOntoOneLineAndReadBackByteForByte)
{
    // Backslashes are doubled so that typed text is not taken for an escape: "C:\notes" written as
    // it is would read back with a line break after the colon. Control bytes without a short form
    // become \x and two hex digits, such as \x09 for a tab, while bytes from 0x80 up stay as they
    // are.
    const struct {
        const char* what;
        std::string note;
        std::string line;  // as written, after "Note "
    } cases[] = {
        {"plain text", "Call about the move", "Call about the move"},
        {"backslash", "C:\\notes\\ann", "C:\\\\notes\\\\ann"},
        {"CR, LF and CR LF", "a\rb\nc\r\nd", "a\\rb\\nc\\r\\nd"},
        {"0x1A and other control bytes", "x\x1Ay\tz\0"s, "x\\x1Ay\\x09z\\x00"},
        {"a trailing backslash", "ends in \\", "ends in \\\\"},
        {"bytes that are no UTF-8", "caf\xE9 \xFF\xFE", "caf\xE9 \xFF\xFE"},
        {"escapes typed as text", "\\n is not a line break", "\\\\n is not a line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRoster persons;
        persons.Add(std::make_unique<TPerson>(TPerson{"Ann", 25, 36960.375, 46372.0, c.note}));
        const std::string written = WriteRoster(persons, WithSeparator('.'));
        EXPECT_EQ(written, "Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\nRemindFrom 46372\r\nNote "
                               + c.line + "\r\n\r\n");
        TRoster back;
        std::string tail;
        ReadRoster(written, WithSeparator('.'), back, tail);
        ASSERT_EQ(back.Count(), 1u);
        EXPECT_EQ(back[0].Note, c.note);
        EXPECT_EQ(WriteRoster(back, WithSeparator('.')), written);
    }
    // A backslash that starts no escape stands for itself.
    TRoster odd;
    std::string tail;
    // Three backslashes that start no escape: one before q, one before x with a single hex digit
    // behind it, and one at the end of the line. All of them are kept.
    ReadRoster("Name B\r\nNote a\\qb\\x4 \\\r\n\r\n", WithSeparator('.'), odd, tail);
    ASSERT_EQ(odd.Count(), 1u);
    EXPECT_EQ(odd[0].Note, "a\\qb\\x4 \\");

    // A bad value before the note ends the load; the note's line is kept with the rest.
    const std::string bad = "Name Cid\r\nContactInterval x\r\nLastContact 2\r\nNote keep \\n me\r\n\r\n";
    const Load load = Read(bad);
    EXPECT_EQ(load.Tail, bad);
    // With no persons, the output is the tail alone; the escape in the note is neither decoded nor
    // doubled on the way.
    EXPECT_EQ(Write({}, '.', load.Tail), bad);
}

TEST(RosterFile, GeneratedRostersSurviveAWriteAndARead)
{
    // The fixed seed gives the same rosters on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // Gives a number from 0 to bound - 1; bound must not be 0.
    const auto next = [&](std::uint64_t bound) { return random() % bound; };
    for (int round = 0; round < 300; ++round) {
        Rows rows(next(20));
        for (Row& row : rows) {
            row.Name.resize(next(4) == 0 ? 0 : next(40));
            for (char& c : row.Name) {
                // Draws again until the byte is one that a name can hold on a single line.
                do
                    c = static_cast<char>(next(256));
                while (c == '\r' || c == '\x1A');
            }
            row.Interval = static_cast<std::int32_t>(random());
            // Half of the serials are random bit patterns, which reach very large and very small
            // numbers; the others are ordinary days with a time.
            if (next(2) == 0) {
                const std::uint64_t bits = random();
                // Copying the bytes is the defined way to view an integer's bits as a double.
                // Infinities and NaN can come out of it and are replaced by 0.
                std::memcpy(&row.LastContact, &bits, sizeof row.LastContact);
                if (!std::isfinite(row.LastContact))
                    row.LastContact = 0.0;
            } else {
                // A day below 3000000 plus a time in milliseconds: 43200000 of the 86400000 in a
                // day add 0.5.
                row.LastContact = static_cast<double>(next(3000000)) + static_cast<double>(next(86400000)) / 86400000.0;
            }
        }
        const char separator = next(2) == 0 ? '.' : ',';
        const std::string text = Write(rows, separator);
        const Load load = Read(text, separator);
        ASSERT_EQ(load.Error, "");
        ASSERT_EQ(load.Persons.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(load.Persons[i].Name, rows[i].Name);
            ASSERT_EQ(load.Persons[i].Interval, rows[i].Interval);
            // Serials are compared as written text, so digits of the double that FloatToStr does
            // not print make no difference.
            ASSERT_EQ(FloatToStr(load.Persons[i].LastContact, separator),
                      FloatToStr(rows[i].LastContact, separator));
        }
        ASSERT_EQ(Write(load.Persons, separator), text);
    }
}

TEST(ReadRoster, CopesWithHugeAndDegenerateData)
{
    EXPECT_EQ(Read(std::string(1000000, '\r')).Persons, Rows{});
    EXPECT_EQ(Read(std::string(2000000, '\n')).Persons, Rows{});
    // A single CR at the end changes the meaning of the two million LFs before it: they no longer
    // end lines but form one line that is not empty, and so one record.
    EXPECT_EQ(Read(std::string(2000000, '\n') + '\r').Persons, (Rows{{"", 0, 0.0}}));
    EXPECT_EQ(Read(std::string(1000000, '\0')).Persons, (Rows{{"", 0, 0.0}}));
    EXPECT_EQ(Read(std::string(1000000, ' ')).Persons, (Rows{{"", 0, 0.0}}));

    const std::string longName(5000000, 'n');
    EXPECT_EQ(Read("Name " + longName).Persons, (Rows{{longName, 0, 0.0}}));

    std::string manyBlocks;
    // A line and an empty line, thus one record per round.
    for (int i = 0; i < 100000; ++i)
        manyBlocks += "x\r\r";
    EXPECT_EQ(Read(manyBlocks).Persons.size(), 100000u);

    // The million zeros after the point outweigh the exponent: the value is about 1e-999502, which
    // becomes 0. Judging the exponent alone would wrongly report an overflow.
    const Load digits = Read("LastContact 0." + std::string(1000000, '0') + "1e499\r\n");
    EXPECT_EQ(digits.Error, "");
    EXPECT_EQ(digits.Persons, (Rows{{"", 0, 0.0}}));
}

// What the load does not take in, the next save writes back: a table of
// files as editors, tools and other versions leave them, each loaded and
// saved once, and then once more to the same bytes.
TEST(RosterFile, ASaveWritesBackWhatTheLoadDidNotTakeIn)
{
    const std::string ann = "Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\n";
    const std::string bob = "Name Bob\r\nContactInterval 3\r\nLastContact 46300\r\n";
    const std::string cid = "Name Cid\r\nContactInterval 7\r\nLastContact 1\r\n";
    // The saved text differs from the data where the writer has its own form: unknown lines move
    // behind the known ones, missing interval and contact lines are added with 0, a byte order
    // mark goes, and LF becomes CR LF. That last change applies to the kept tail too, up to the
    // 0x1A: next to blocks written with CR, its lone LFs would no longer end lines. Bytes after
    // the 0x1A stay as they were.
    const struct {
        const char* what;
        std::string data;
        std::string saved;
        char separator = '.';
        // Set where the data hold a bad value, which is still there after the save, so the load
        // has to fail in both rounds.
        bool fails = false;
    } cases[] = {
        {"a file with none of these", ann + "\r\n" + bob + "\r\n", ann + "\r\n" + bob + "\r\n"},
        {"a byte order mark", "\xEF\xBB\xBF" + ann + "\r\n", ann + "\r\n"},
        {"unknown keys in the first, a middle and the last block",
         "Phone 555\r\n" + ann + "\r\n" + "Name Bob\r\nBirthday --04-15\r\nContactInterval 3\r\nname Bob\r\n"
             + "LastContact 46300\r\nNoKey\r\n\r\n" + cid + " Indented x\r\n\r\n",
         ann + "Phone 555\r\n\r\n" + bob + "Birthday --04-15\r\nname Bob\r\nNoKey\r\n\r\n" + cid
             + " Indented x\r\n\r\n"},
        {"a known key twice: the later value wins, the earlier goes",
         "Name Old\r\n" + ann + "\r\n", ann + "\r\n"},
        {"an unknown key in a block with a bad value further down",
         ann + "X-Tag friend\r\n\r\nName Bob\r\nX-Tag work\r\nContactInterval soon\r\n\r\n" + cid + "\r\n",
         ann + "X-Tag friend\r\n\r\nName Bob\r\nX-Tag work\r\nContactInterval soon\r\n\r\n" + cid + "\r\n", '.', true},
        {"a 0x1A and bytes after it", ann + "\r\n\x1A" + "Name Lost\r\n\0\xFF"s, ann + "\r\n\x1A" + "Name Lost\r\n\0\xFF"s},
        {"a 0x1A at the very end", ann + "\x1A", ann + "\r\n\x1A"},
        {"an LF-only file", "Name Ann\nContactInterval 25\nLastContact 36960.375\nPhone 555\n\nName Bob\n",
         ann + "Phone 555\r\n\r\nName Bob\r\nContactInterval 0\r\nLastContact 0\r\n\r\n"},
        {"an LF-only file with a bad value", "Name Ann\n\nName Bob\nContactInterval x\n\nName Cid\n\x1Atail\n",
         "Name Ann\r\nContactInterval 0\r\nLastContact 0\r\n\r\n"
         "Name Bob\r\nContactInterval x\r\n\r\nName Cid\r\n\x1Atail\n", '.', true},
        {"CR LF with a lone LF inside a name", "Name Ann\nLee\r\n\r\n",
         "Name Ann\nLee\r\nContactInterval 0\r\nLastContact 0\r\n\r\n"},
        {"serials with a point under a comma locale",
         "Name Ann\r\nLastContact 46333.5766\r\nRemindFrom 46334.25\r\n\r\n",
         "Name Ann\r\nContactInterval 0\r\nLastContact 46333,5766\r\nRemindFrom 46334,25\r\n\r\n", ','},
        {"serials with a comma under a point locale",
         "Name Ann\r\nLastContact 46333,5766\r\nRemindFrom 46334,25\r\n\r\n",
         "Name Ann\r\nContactInterval 0\r\nLastContact 46333.5766\r\nRemindFrom 46334.25\r\n\r\n", '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FormatSettings settings = WithSeparator(c.separator);
        std::string saved = c.data;
        // The second round reads the output of the first and must give the same bytes, so repeated
        // saves do not change the text further.
        for (int round = 0; round < 2; ++round) {
            TRoster persons;
            std::string tail;
            bool failed = false;
            // Persons and tail are filled even when the load throws, and the save below relies on
            // both. Only conversion errors are expected; another exception fails the test.
            try {
                ReadRoster(saved, settings, persons, tail);
            } catch (const EConvertError&) {
                failed = true;
            }
            EXPECT_EQ(failed, c.fails);
            saved = WriteRoster(persons, settings, tail);
            EXPECT_EQ(saved, c.saved);
        }
    }
}
