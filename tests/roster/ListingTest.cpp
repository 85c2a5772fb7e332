#include "roster/Listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>

using namespace roster;

namespace {

constexpr DaySerial Ms = 1.0 / 86400000.0;

class ListingTest : public ::testing::Test {
protected:
    TPerson& Add(const char* name, std::int32_t interval, DaySerial lastContact)
    {
        return persons.Add(std::make_unique<TPerson>(TPerson{name, interval, lastContact, std::nullopt}));
    }

    std::vector<ListingRow> Rows(TSortMode sortMode)
    {
        return Listing(persons, sortMode, settings, collation, clock);
    }

    std::vector<std::string> Names(TSortMode sortMode)
    {
        std::vector<std::string> names;
        for (const ListingRow& row : Rows(sortMode))
            names.push_back(row.NameText);
        return names;
    }

    TRoster persons;
    FormatSettings settings;
    AsciiCollation collation;
    FixedClock clock{36000.0};
};

using NameList = std::vector<std::string>;

// A clock that moves on by one millisecond each time it is read.
class TickingClock final : public Clock {
public:
    explicit TickingClock(DaySerial start) : next_(start) {}
    DaySerial Now() const override
    {
        const DaySerial now = next_;
        next_ += Ms;
        return now;
    }

private:
    mutable DaySerial next_;
};

std::string KeyOf(DaySerial nextContact, const char* name = "")
{
    return SortKey(TPerson{name, 0, nextContact, std::nullopt}, TSortMode::ByNextContact, FormatSettings{});
}

} // namespace

TEST_F(ListingTest, RowsCarryTheTextsOfThePerson)
{
    TPerson& ann = Add("Ann", 25, 36960.375);
    Add("Bob Smith", -3, 36000.5);
    const auto rows = Rows(TSortMode::ByName);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Person, &ann);
    EXPECT_EQ(rows[0].NameText, "Ann");
    EXPECT_EQ(rows[0].IntervalText, "25");
    EXPECT_EQ(rows[0].LastContactText, "3/10/01");
    EXPECT_EQ(rows[0].NextContactText, "4/4/01");
    EXPECT_EQ(rows[1].NameText, "Bob Smith");
    EXPECT_EQ(rows[1].IntervalText, "-3");
    EXPECT_EQ(rows[1].NextContactText, "7/21/98 ***");

    TRoster empty;
    EXPECT_TRUE(Listing(empty, TSortMode::ByName, settings, collation, clock).empty());
    EXPECT_TRUE(Listing(empty, TSortMode::ByNextContact, settings, collation, clock).empty());
}

TEST_F(ListingTest, ByNameIgnoresLetterCase)
{
    Add("carol", 1, 0.0);
    Add("Bob", 2, 0.0);
    Add("alice", 3, 0.0);
    EXPECT_EQ(Names(TSortMode::ByName), (NameList{"alice", "Bob", "carol"}));
}

TEST_F(ListingTest, ByNextContactThenByName)
{
    const DaySerial april1st = static_cast<DaySerial>(DaysFromCivil(2001, 4, 1));
    Add("Aaron", 0, april1st + 1.0);
    Add("zed", 0, april1st);
    Add("Adam", 0, april1st);
    Add("Early", 0, april1st - 0.5);
    EXPECT_EQ(Names(TSortMode::ByNextContact), (NameList{"Early", "Adam", "zed", "Aaron"}));
}

// Equal keys keep roster order, so the same person data appears once per
// person and always in the same order.
TEST_F(ListingTest, DuplicatesEachGetARowInRosterOrder)
{
    TPerson& first = Add("Same", 5, 100.0);
    Add("Other", 5, 100.0);
    TPerson& second = Add("same", 5, 100.0);
    TPerson& third = Add("Same", 5, 100.0);
    for (const TSortMode mode : {TSortMode::ByName, TSortMode::ByNextContact}) {
        const auto rows = Rows(mode);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].NameText, "Other");
        EXPECT_EQ(rows[1].Person, &first);
        EXPECT_EQ(rows[2].Person, &second);
        EXPECT_EQ(rows[3].Person, &third);
    }
}

TEST_F(ListingTest, MarkerOnlyOnceTheNextContactHasPassed)
{
    Add("Ann", 25, 36960.375);  // next contact 4 April 2001, 09:00
    clock.Set(EncodeDaySerial(2001, 4, 4, 9, 0, 0, 0));
    EXPECT_EQ(Rows(TSortMode::ByName)[0].NextContactText, "4/4/01");
    clock.Set(EncodeDaySerial(2001, 4, 4, 9, 0, 0, 1));
    EXPECT_EQ(Rows(TSortMode::ByName)[0].NextContactText, "4/4/01 ***");
}

// Put off with "Later", a due person stays marked overdue and is marked
// put off too, until the day they are reminded of again.
TEST_F(ListingTest, APostponedPersonIsMarkedSoUntilTheDayComes)
{
    Add("Ann", 25, 36960.375).RemindFrom = EncodeDaySerial(2001, 4, 5, 0, 0, 0, 0);
    Add("Bob", 25, 36960.375);
    clock.Set(EncodeDaySerial(2001, 4, 4, 12, 0, 0, 0));
    EXPECT_EQ(Rows(TSortMode::ByName)[0].NextContactText, "4/4/01 *** later");
    EXPECT_EQ(Rows(TSortMode::ByName)[1].NextContactText, "4/4/01 ***");
    clock.Set(EncodeDaySerial(2001, 4, 5, 0, 0, 0, 0));
    EXPECT_EQ(Rows(TSortMode::ByName)[0].NextContactText, "4/4/01 ***");
}

// The whole listing is as of one moment: a clock that moves on while the
// rows are made marks no later row differently from an earlier one.
TEST_F(ListingTest, ClockIsReadOncePerListing)
{
    Add("Ann", 25, 36960.375);
    Add("Bob", 25, 36960.375);
    const TickingClock ticking(EncodeDaySerial(2001, 4, 4, 9, 0, 0, 0));
    const auto rows = Listing(persons, TSortMode::ByName, settings, collation, ticking);
    EXPECT_EQ(rows[0].NextContactText, "4/4/01");
    EXPECT_EQ(rows[1].NextContactText, "4/4/01");
    EXPECT_EQ(ticking.Now(), EncodeDaySerial(2001, 4, 4, 9, 0, 0, 1));
}

TEST(SortKey, NameOrFixedNotationOfTheNextContact)
{
    const TPerson ann{"Ann", 25, 36960.375, std::nullopt};
    FormatSettings settings;
    EXPECT_EQ(SortKey(ann, TSortMode::ByName, settings), "Ann");
    EXPECT_EQ(SortKey(ann, TSortMode::ByNextContact, settings), "0.036985375000000000Ann");
    settings.DecimalSeparator = ',';
    EXPECT_EQ(SortKey(ann, TSortMode::ByNextContact, settings), "0,036985375000000000Ann");

    struct Case {
        DaySerial nextContact;
        const char* key;
    };
    const Case cases[] = {
        {0.0, "0.000000000000000000"},
        {-0.0, "0.000000000000000000"},
        {1.0, "0.000001000000000000"},
        {0.5, "0.000000500000000000"},
        {123.456, "0.000123456000000000"},
        // Rounded once to 18 significant digits, then cut: not 0.012345678.
        {12345.678, "0.012345677999999999"},
        // Below 0.001 rounded at the 20th decimal place, which may carry.
        {1.500000000000996, "0.000001500000000001"},
        {1.500000000000994, "0.000001500000000000"},
        {9999999.5, "9.999999500000000000"},
        {2958465.0, "2.958465000000000000"},
        {10000000.0, "10.000000000000000000"},
        {-1.0, "-0.000001000000000000"},
        {-36985.375, "-0.036985375000000000"},
        {1e-300, "0.000000000000000000"},
        {-1e-300, "-0.000000000000000000"},
        // 18 significant digits, then zeros where the value has no digit.
        {1e30, "1000000000000000020000000.000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyOf(c.nextContact), c.key) << c.nextContact;
    EXPECT_EQ(KeyOf(DBL_MAX).size(), 303u + 1 + 18);  // 1.797...e302
}

// From 0 to below 10^7 every key has one length, and keys order as their
// serials do.
TEST(SortKey, OneLengthAndSerialOrderBelowTenMillion)
{
    const AsciiCollation collation;
    std::vector<DaySerial> serials = {0.0, 1e-9, 0.999999999, 1.0, 999.999999999999,
                                      1000.0, 10000.0, 99999.999999999985, 999999.99999999988,
                                      1000000.0, std::nextafter(1e7, 0.0)};
    for (DaySerial serial = 0.0; serial < 1e7; serial = serial * 1.001 + 0.37)
        serials.push_back(serial);
    std::sort(serials.begin(), serials.end());

    std::string previous;
    for (const DaySerial serial : serials) {
        const std::string key = KeyOf(serial, "Zed");
        ASSERT_EQ(key.size(), 20u + 3) << key;
        ASSERT_LE(collation.CompareText(previous, key), 0) << previous << " " << key;
        previous = key;
    }
}

// Keys of serials outside that range still order somewhere, without a crash.
TEST_F(ListingTest, AnySerialGetsARow)
{
    const DaySerial serials[] = {
        -1.0, -1e7, 1e7, 1e15, -1e300, DBL_MAX, -DBL_MAX, std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 36960.375,
    };
    for (const DaySerial serial : serials)
        Add("X", std::numeric_limits<std::int32_t>::max(), serial);
    Add("Y", std::numeric_limits<std::int32_t>::min(), -DBL_MAX);
    for (const TSortMode mode : {TSortMode::ByName, TSortMode::ByNextContact}) {
        std::vector<const TPerson*> listed;
        for (const ListingRow& row : Rows(mode))
            listed.push_back(row.Person);
        std::sort(listed.begin(), listed.end());
        std::vector<const TPerson*> held;
        for (std::size_t i = 0; i < persons.Count(); ++i)
            held.push_back(&persons[i]);
        std::sort(held.begin(), held.end());
        EXPECT_EQ(listed, held);
    }
    const auto rows = Rows(TSortMode::ByNextContact);
    EXPECT_EQ(rows.back().NextContactText, "");  // NaN: never due, no date
}

// By next contact the listing orders on the number part and then the name's
// rank; that must give the order of the whole keys under the collation, both
// when all number parts share one form and when one does not.
TEST_F(ListingTest, NextContactOrderIsTheOrderOfTheWholeKeys)
{
    std::mt19937 random(11);
    const char* const names[] = {"ann", "Ann", "bob", "", "Bob Lee", "ann ", "zed", "a"};
    for (const bool withOddSerial : {false, true}) {
        TRoster roster;
        for (int i = 0; i < 400; ++i) {
            const DaySerial last = 46000.0 + static_cast<double>(random() % 20) + (random() % 4) * 0.25;
            roster.Add(std::make_unique<TPerson>(
                TPerson{names[random() % std::size(names)], static_cast<std::int32_t>(random() % 5), last, std::nullopt}));
        }
        if (withOddSerial)
            roster.Add(std::make_unique<TPerson>(TPerson{"odd", 0, -5.0, std::nullopt}));
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < roster.Count(); ++i)
            keys.push_back(SortKey(roster[i], TSortMode::ByNextContact, settings));
        std::vector<const TPerson*> expected;
        for (const std::size_t index : collation.StableOrder(keys))
            expected.push_back(&roster[index]);
        std::vector<const TPerson*> listed;
        for (const ListingRow& row : Listing(roster, TSortMode::ByNextContact, settings, collation, clock))
            listed.push_back(row.Person);
        EXPECT_EQ(listed, expected) << withOddSerial;
    }
}

// Narrowed to the names holding the text, in the order the whole listing has,
// each row still carrying its own person.
TEST_F(ListingTest, FindNarrowsInTheSameOrder)
{
    Add("Bob", 30, 36000);
    TPerson& ann = Add("ann lee", 10, 36000);
    Add("Cid", 5, 36000);
    TPerson& lee = Add("LEE", 20, 36000);
    for (const TSortMode mode : {TSortMode::ByName, TSortMode::ByNextContact}) {
        const auto rows = Listing(persons, mode, settings, collation, clock, "Lee");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Person, &ann);
        EXPECT_EQ(rows[1].Person, &lee);
    }
    EXPECT_EQ(Listing(persons, TSortMode::ByName, settings, collation, clock, "x").size(), 0u);
    EXPECT_EQ(Listing(persons, TSortMode::ByName, settings, collation, clock, "").size(), 4u);
}
