#include "roster/Convert.h"
#include "roster/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace roster;

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

template <typename Exception, typename Call>
std::string MessageOf(Call call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// How many values the comparisons with the reference take. A sanitizer build
// runs the same code on fewer of them: it looks for other faults, at a tenth
// of the speed. The steps are primes to 1000, so every millisecond digit comes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int RandomValues = 125000;
constexpr std::int64_t ClockStepMs = 593;
#else
constexpr int RandomValues = 2000000;
constexpr std::int64_t ClockStepMs = 37;
#endif

// The general number form of a finite nonzero value, built independently of
// the program's code from glibc's "%.14e", which rounds the exact binary
// value to 15 digits.
std::string ReferenceText(double value)
{
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.14e", std::fabs(value));
    std::string digits = std::string(1, sci[0]) + std::string(sci + 2, 14);
    const int exponent = std::atoi(sci + 17);
    if (exponent == 308 && digits == "179769313486232")
        digits.back() = '1';  // FloatToStr's cut below overflow
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        digits.resize(std::max(digits.size(), whole), '0');
        text += digits.substr(0, whole);
        if (digits.size() > whole)
            text += "." + digits.substr(whole);
    }
    return text;
}

// The same for a value in [32768, 65536), where a double is a whole number of
// 2^-37 and 15 digits leave 10 after the point, in integer arithmetic only:
// cheap enough for millions of clock times. Writes to `out` (32 bytes) and
// returns the text.
std::string_view ReferenceDayText(double value, char* out)
{
    const auto whole = static_cast<std::uint64_t>(value);
    // The fraction in units of 2^-37, then in units of 1e-10 rounded half to
    // even: fraction * 10^10 / 2^37 = fraction * 5^10 / 2^27.
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(value - static_cast<double>(whole), 37));
    const std::uint64_t scaled = fraction * 9765625;
    std::uint64_t decimals = scaled >> 27;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << 27) - 1);
    const std::uint64_t half = std::uint64_t{1} << 26;
    if (rest > half || (rest == half && decimals % 2 == 1))
        ++decimals;
    char* p = std::to_chars(out, out + 32, whole + decimals / 10000000000).ptr;
    decimals %= 10000000000;
    if (decimals == 0)
        return {out, static_cast<std::size_t>(p - out)};
    *p++ = '.';
    for (int i = 9; i >= 0; --i, decimals /= 10)
        p[i] = static_cast<char>('0' + decimals % 10);
    p += 10;
    while (p[-1] == '0')
        --p;
    return {out, static_cast<std::size_t>(p - out)};
}

} // namespace

TEST(IntToStr, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(25), "25");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(MaxInt), "2147483647");
    EXPECT_EQ(IntToStr(MinInt), "-2147483648");
}

TEST(StrToInt, AcceptsDecimalAndHexForms)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"25", 25},
        {" 12", 12},
        {"   -12", -12},
        {"+5", 5},
        {"-0", 0},
        {"0000000000000000000000042", 42},
        {"2147483647", MaxInt},
        {"-2147483647", -MaxInt},
        {"$FFFFFFFF", -1},
        {"$ffffffff", -1},
        {"$0000000FF", 255},
        {"$00000000000012345678", 0x12345678},
        {"$80000000", MinInt},
        {"$7fffffff", MaxInt},
        {"$0", 0},
        {"  $1a", 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheWholeText)
{
    const char* cases[] = {
        "", " ", "-", "+", "12 ", "1 2", "12a", "\t12", "--1", "+-1", "1.0", "0x10",
        "2147483648", "-2147483648", "99999999999999999999999",
        "$", "$123456789", "$G", "-$5", "+$5", "$ 5", "$FF ",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }),
                  std::string("'") + text + "' is not a valid integer value");
    }
}

TEST(StrToInt, ReadsBackEveryDecimalText)
{
    std::mt19937 random(12345);
    for (int i = 0; i < 100000; ++i) {
        const auto value = static_cast<std::int32_t>(random());
        if (value != MinInt) {
            ASSERT_EQ(StrToInt(IntToStr(value)), value);
        }
    }
}

TEST(FloatToStr, WritesTheGeneralNumberForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {36960.375, "36960.375"},
        {36960.0, "36960"},
        {-1.5, "-1.5"},
        {0.5, "0.5"},
        {46371.623456712963, "46371.623456713"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        // 15 significant digits are kept, the 16th rounds.
        {1.23456789012345, "1.23456789012345"},
        {1.234567890123456, "1.23456789012346"},
        // Exact ties go to the even digit.
        {123456789012345.5, "123456789012346"},
        {123456789012344.5, "123456789012344"},
        {1234567890123.125, "1234567890123.12"},
        {1234567890123.375, "1234567890123.38"},
        // Clock times. The shortest texts of the last two, 46371.00000033565
        // and 46371.00000024305, end on a tie; the exact values lie below
        // and above it.
        {46371.5 + 1000 / 86400000.0, "46371.5000115741"},
        {46371.0 + 29 / 86400000.0, "46371.0000003356"},
        {46371.0 + 21 / 86400000.0, "46371.0000002431"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E17"},
        // The switch between fixed and exponent form, on the rounded value.
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {std::nextafter(0.0001, 0.0), "0.0001"},
        {0.0000999999999, "9.99999999E-5"},
        {0.00001, "1E-5"},
        {-0.00001, "-1E-5"},
        {1e15, "1E15"},
        {std::nextafter(1e15, 0.0), "1E15"},
        {1.5e20, "1.5E20"},
        {1e100, "1E100"},
        {-2.5e-300, "-2.5E-300"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        // Rounding up would give a text above the largest double.
        {DBL_MAX, "1.79769313486231E308"},
        {-DBL_MAX, "-1.79769313486231E308"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value, '.'), c.text);
    }
}

TEST(FloatToStr, EqualsTheExactlyRoundedReference)
{
    // Random bit patterns reach every magnitude, subnormals included; the
    // fixed-notation range holds what the program stores.
    std::mt19937_64 random(46371);
    std::uniform_real_distribution<double> exponents(-4.0, 15.0);
    for (int i = 0; i < RandomValues; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value) || value == 0.0)
                continue;
        } else {
            value = std::pow(10.0, exponents(random));
        }
        ASSERT_EQ(FloatToStr(value, '.'), ReferenceText(value)) << i;
    }
}

TEST(FloatToStr, EqualsTheReferenceOverWholeDaysOfClockTimes)
{
    // What "Done" stores: a day plus the time to the millisecond, mostly 16
    // or 17 significant digits; three whole days around 15 December 2026.
    // The integer reference is checked against glibc's on a sample.
    constexpr std::int64_t DayMs = 86400000;
    for (std::int64_t t = 0; t < 3 * DayMs; t += ClockStepMs) {
        const double day = 46370.0 + static_cast<double>(t / DayMs);
        const double value = day + static_cast<double>(t % DayMs) / 86400000.0;
        char expectedBuffer[NumberTextCapacity];
        char actualBuffer[NumberTextCapacity];
        const std::string_view expected = ReferenceDayText(value, expectedBuffer);
        const std::string_view actual(
            actualBuffer, static_cast<std::size_t>(FloatToChars(actualBuffer, value, '.') - actualBuffer));
        if (actual != expected) {
            ASSERT_EQ(actual, expected) << day << " + " << t % DayMs << " ms";
        }
        if (t % 1024 == 0) {
            ASSERT_EQ(ReferenceText(value), expected) << day << " + " << t % DayMs << " ms";
        }
    }
}

TEST(FloatToStr, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(FloatToStr(36960.375, ','), "36960,375");
    EXPECT_EQ(FloatToStr(36960.0, ','), "36960");
    EXPECT_EQ(FloatToStr(0.0001, ','), "0,0001");
    EXPECT_EQ(FloatToStr(1.5e20, ','), "1,5E20");
}

TEST(StrToFloat, AcceptsTheNumberForms)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"36960.375", 36960.375},
        {"  36960.375  ", 36960.375},
        {"36960", 36960.0},
        {"+1.5", 1.5},
        {"-1.5", -1.5},
        {"5.", 5.0},
        {".5", 0.5},
        {".", 0.0},
        {"-.", 0.0},
        {"0.0001", 0.0001},
        {"1E15", 1e15},
        {"1e5", 1e5},
        {"1e+5", 1e5},
        {"1E-5", 1e-5},
        {"1e", 1.0},
        {"1e-", 1.0},
        {".e7", 0.0},
        {"2e0000000000000000000003", 2000.0},
        {"000000000000000000000000001.25", 1.25},
        {"0.1", 0.1},
        {"46371.623456713", 46371.623456713},
        {"1.7976931348623157e308", DBL_MAX},
        {"1.79769313486231E308", 1.79769313486231e308},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-320", 1e-320},
        // Underflow quietly gives zero.
        {"1e-499", 0.0},
        {"2e-324", 0.0},
        {"0e499", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text, '.'), c.value);
    }
}

TEST(StrToFloat, RoundsLongDigitStringsCorrectly)
{
    // Exactly halfway between 1 and the next double: ties to even gives 1,
    // and any nonzero digit far behind tips it up.
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    EXPECT_EQ(StrToFloat(halfway, '.'), 1.0);
    EXPECT_EQ(StrToFloat(halfway + std::string(2000, '0') + "1", '.'), std::nextafter(1.0, 2.0));
    EXPECT_EQ(StrToFloat(halfway + std::string(2000, '0'), '.'), 1.0);
    // Many integer digits balanced by the exponent.
    EXPECT_EQ(StrToFloat("1" + std::string(400, '0') + "e-400", '.'), 1.0);
    EXPECT_EQ(StrToFloat("0." + std::string(400, '0') + "25e401", '.'), 2.5);
}

TEST(StrToFloat, EqualsTheCorrectlyRoundedReference)
{
    // Up to 17 digits, the point anywhere, scales around the short ones the
    // program writes; glibc's strtod rounds exactly.
    std::mt19937_64 random(15);
    for (int i = 0; i < RandomValues / 4; ++i) {
        const auto count = static_cast<std::size_t>(1 + random() % 17);
        std::string text;
        for (std::size_t d = 0; d < count; ++d)
            text += static_cast<char>('0' + random() % 10);
        text.insert(random() % (count + 1), ".");
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        ASSERT_EQ(StrToFloat(text, '.'), std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(StrToFloat, TakesTheGivenDecimalSeparatorOnly)
{
    EXPECT_EQ(StrToFloat("36960,375", ','), 36960.375);
    EXPECT_EQ(StrToFloat(",", ','), 0.0);
    EXPECT_THROW(StrToFloat("36960.375", ','), EConvertError);
    EXPECT_THROW(StrToFloat("36960,375", '.'), EConvertError);
}

TEST(StrToFloat, RejectsEverythingElseWithTheWholeText)
{
    const char* cases[] = {
        "", " ", "-", "+", "e5", "+-1", "--1", "1.2.3", "1..2", "1 2", "1e5.5", "1e5x",
        "\t1", "1\t", "nan", "inf", "INF", "0x10", "1,5", "1e500", "1e+500", "1e--5", "$1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat(text, '.'); }),
                  std::string("'") + text + "' is not a valid floating point value");
    }
}

TEST(StrToFloat, ValuesBeyondTheDoubleRangeOverflow)
{
    for (const char* text : {"1e499", "-1e499", "1.8e308", "1e309", "1.79769313486232E308",
                             "99999999999999999999e300"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageOf<EOverflow>([&] { StrToFloat(text, '.'); }), "Floating point overflow");
    }
    EXPECT_THROW(StrToFloat("1" + std::string(1000, '0'), '.'), EOverflow);
}

TEST(FloatText, WrittenNumbersReadBackToTheSameText)
{
    // Random bit patterns cover every magnitude; clock-like serials cover
    // the values the program really stores.
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> serials(-693593.0, 2958466.0);
    for (int i = 0; i < 200000; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = std::floor(serials(random)) + std::floor(serials(random)) / 86400000.0;
        }
        for (const char separator : {'.', ','}) {
            const std::string text = FloatToStr(value, separator);
            const double back = StrToFloat(text, separator);
            ASSERT_EQ(FloatToStr(back, separator), text) << value;
            ASSERT_LE(std::fabs(back - value), std::fabs(value) * 1e-14) << text;
        }
    }
}
