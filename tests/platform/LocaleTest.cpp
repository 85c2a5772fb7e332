/*
 * Checks the code between Qt's locale data and the roster core: date formats and separators, the
 * bytes of names, text order and the local clock. The format tests turn a locale or a pattern into
 * settings and, in the wider loops, pass these on to the core's own date functions to see that
 * both sides agree. Names go through decoding and encoding, and the collation tests feed raw bytes
 * in either encoding and compare orders, lower-case texts and search keys. The tests share no
 * state, but several expected values rest on the locale data that Qt brings along.
 */
#include "platform/core/LocaleCollation.h"
#include "platform/core/LocaleFormats.h"
#include "platform/core/NameText.h"
#include "platform/core/SystemClock.h"

#include "roster/DateText.h"
#include "support/Skip.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::DecodeName;
using platform::EncodeName;
using platform::FormatSettingsFromLocale;
using platform::LocaleCollation;
using platform::ShortDateFromPattern;

// ---------------------------------------------------------------- formats

struct LocaleCase {
    const char* Locale;
    // Written in the core's notation: a small m is the month, and '/' marks each gap whatever the
    // separator is. German dates are thus "dd/mm/yy" with '.' kept apart.
    const char* ShortDateFormat;
    char DateSeparator;
    char DecimalSeparator;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* out)
{
    *out << c.Locale;
}

class FormatSettingsTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(FormatSettingsTest, MapsShortDatePatternAndSeparators)
{
    const LocaleCase& c = GetParam();
    const roster::FormatSettings settings = FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.Locale)));
    EXPECT_EQ(settings.ShortDateFormat, c.ShortDateFormat);
    EXPECT_EQ(settings.DateSeparator, c.DateSeparator);
    EXPECT_EQ(settings.DecimalSeparator, c.DecimalSeparator);
}

// The last argument names each test after its locale. GoogleTest accepts only letters, digits and
// underscores there and needs unique names, so a locale can be listed only once and must be
// written as "en_US", not "en-US".
INSTANTIATE_TEST_SUITE_P(
    Locales, FormatSettingsTest,
    testing::Values(
        LocaleCase{"en_US", "m/d/yy", '/', '.'},      // M/d/yy
        LocaleCase{"de_DE", "dd/mm/yy", '.', ','},    // dd.MM.yy
        LocaleCase{"en_GB", "dd/mm/yyyy", '/', '.'},  // dd/MM/yyyy
        LocaleCase{"fr_FR", "dd/mm/yyyy", '/', ','},
        LocaleCase{"ja_JP", "yyyy/mm/dd", '/', '.'},
        LocaleCase{"sv_SE", "yyyy/mm/dd", '-', ','},  // yyyy-MM-dd
        // d<RLM>/M<RLM>/yyyy and the two-byte decimal separator U+066B.
        LocaleCase{"ar_EG", "d/m/yyyy", '/', '.'},
        LocaleCase{"fa_IR", "yyyy/m/d", '/', '.'},
        // "yy. M. d.": spaces after the separator and one after the year.
        LocaleCase{"ko_KR", "yy/ m/ d/", '.', '.'},
        // "d.MM.yy 'г'.": the quoted suffix could not be typed back.
        LocaleCase{"bg_BG", "d/mm/yy", '.', ','},
        // "dd/MM yyyy": one separator for both gaps.
        LocaleCase{"kkj_CM", "dd/mm/yyyy", '/', ','}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.Locale); });

// The C locale must leave the default settings untouched, whether it is asked for as an object or
// by either of its two names.
TEST(FormatSettings, CLocaleKeepsTheFallbacksAndEnglishNames)
{
    const roster::FormatSettings defaults;
    EXPECT_EQ(FormatSettingsFromLocale(QLocale::c()), defaults);
    EXPECT_EQ(FormatSettingsFromLocale(QLocale(QStringLiteral("C"))), defaults);
    EXPECT_EQ(FormatSettingsFromLocale(QLocale(QStringLiteral("POSIX"))), defaults);
}

#if !defined(_WIN32)
TEST(FormatSettings, SystemCLocaleKeepsTheFallbacks)
{
    // The system locale under LANG=C is not QLocale::c() itself. ctest runs
    // this program in the C locale; Windows has none such.
    if (QLocale::system().language() != QLocale::C)
        PELNOR_SKIP("system locale is " + QLocale::system().name().toStdString());
    EXPECT_EQ(FormatSettingsFromLocale(QLocale::system()), roster::FormatSettings{});
}
#endif

TEST(FormatSettings, NamesComeFromTheLocaleSundayFirst)
{
    // Qt numbers the days from Monday as 1 to Sunday as 7, while these arrays start with Sunday at
    // 0. Checking 0, 1 and 6 catches a list that is shifted by one.
    const roster::FormatSettings german = FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(german.LongMonthNames[2], "März");
    EXPECT_EQ(german.LongMonthNames[11], "Dezember");
    EXPECT_EQ(german.LongDayNames[0], "Sonntag");
    EXPECT_EQ(german.LongDayNames[1], "Montag");
    EXPECT_EQ(german.LongDayNames[6], "Samstag");
    EXPECT_EQ(german.ShortDayNames[0], "So.");
    // German does not shorten this month, so the short and the long name are the same.
    EXPECT_EQ(german.ShortMonthNames[2], "März");

    const roster::FormatSettings english = FormatSettingsFromLocale(QLocale(QStringLiteral("en_US")));
    const roster::FormatSettings defaults;
    // The built-in defaults are the English names, so a real English locale must give the same
    // four lists.
    EXPECT_EQ(english.ShortMonthNames, defaults.ShortMonthNames);
    EXPECT_EQ(english.LongMonthNames, defaults.LongMonthNames);
    EXPECT_EQ(english.ShortDayNames, defaults.ShortDayNames);
    EXPECT_EQ(english.LongDayNames, defaults.LongDayNames);
}

// Every locale Qt knows must give a format whose dates the core's date reader
// takes back, so that a date shown in the person dialog reads as itself.
TEST(FormatSettings, EveryKnownLocaleShowsDatesItCanReadBack)
{
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Without this an empty or tiny list would let the loop below pass with next to nothing
    // checked.
    ASSERT_GT(locales.size(), 100);
    // Days above 12 tell day from month; two-digit years stay in the century.
    const std::vector<roster::DaySerial> serials{
        static_cast<double>(roster::DaysFromCivil(2031, 11, 23)),
        static_cast<double>(roster::DaysFromCivil(2001, 1, 5)),
        static_cast<double>(roster::DaysFromCivil(2024, 2, 29)),
    };
    for (const QLocale& locale : locales) {
        // Adds the locale and its original pattern to each failure in the loop, as the mapped
        // format alone would not tell where it came from.
        SCOPED_TRACE(locale.name().toStdString() + " " + locale.dateFormat(QLocale::ShortFormat).toStdString());
        const roster::FormatSettings s = FormatSettingsFromLocale(locale);
        for (const roster::DaySerial serial : serials) {
            const std::string text = roster::DateToText(serial, s);
            // The outer macro turns an exception into a failure of this one date, so the loop goes
            // on to the other locales.
            EXPECT_NO_THROW(EXPECT_EQ(roster::TextToDate(text, s, 2024), serial) << s.ShortDateFormat << " " << text);
        }
        for (const char sep : {s.DateSeparator, s.DecimalSeparator}) {
            // A separator has to be one visible ASCII character and no letter or digit, or it
            // could be taken for part of the date or number around it. The cast is there because
            // isalnum is undefined for negative values.
            EXPECT_TRUE(sep > ' ' && sep < 0x7F && !std::isalnum(static_cast<unsigned char>(sep))) << int(sep);
        }
    }
}

// Dates said in full: the locale's long format without the weekday.
TEST(FormatSettings, LongDatesWithoutTheWeekday)
{
    const roster::DaySerial october5th2026 = roster::DaysFromCivil(2026, 10, 5);
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "October 5, 2026"},   // dddd, MMMM d, yyyy
        {"de_DE", "5. Oktober 2026"},   // dddd, d. MMMM yyyy
        {"en_GB", "5 October 2026"},    // dddd d MMMM yyyy
        {"es_ES", "5 de octubre de 2026"},
        {"C", "October 5, 2026"},
    };
    for (const auto& [name, text] : cases) {
        const roster::FormatSettings s = FormatSettingsFromLocale(QLocale(QString::fromLatin1(name)));
        // Half a day is added to make it noon: the time of day must not show in the text or move
        // the date.
        EXPECT_EQ(roster::DateToLongText(october5th2026 + 0.5, s), text) << name << " " << s.LongDateFormat;
    }
    // Literal text is wrapped in double quotes, here the spaces between the fields. The weekday at
    // the end goes together with the comma and space before it.
    EXPECT_EQ(platform::LongDateFromPattern(QStringLiteral("d MMMM yyyy, dddd")), "d\" \"mmmm\" \"yyyy");
    // A pattern without a day can't give a full date, so the default long format is used instead.
    EXPECT_EQ(platform::LongDateFromPattern(QStringLiteral("MMMM yyyy")), roster::FormatSettings().LongDateFormat);

    // Every locale Qt knows says the year in full and no weekday.
    const QString monday = QStringLiteral("Monday");
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const roster::FormatSettings s = FormatSettingsFromLocale(locale);
        const QString text = QString::fromUtf8(roster::DateToLongText(october5th2026, s));
        SCOPED_TRACE(locale.name().toStdString() + " " + locale.dateFormat(QLocale::LongFormat).toStdString());
        // toString gives the locale's own digits but may also group them, as in "2,026" for
        // English, so the plain digits are accepted as well.
        EXPECT_TRUE(text.contains(locale.toString(2026)) || text.contains(QStringLiteral("2026"))) << text.toStdString();
        // The date is a Monday, day 1 in Qt's count, so this is the weekday name that would show
        // up had it been left in.
        EXPECT_FALSE(text.contains(locale.dayName(1, QLocale::LongFormat))) << text.toStdString();
    }
}

struct PatternCase {
    const char* Pattern;
    const char* Format;
    char Separator;
};

// The quotes make the empty pattern and leading spaces visible in a failure.
void PrintTo(const PatternCase& c, std::ostream* out)
{
    *out << '"' << c.Pattern << '"';
}

class ShortDatePatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(ShortDatePatternTest, Maps)
{
    const PatternCase& c = GetParam();
    // Read as UTF-8 because some patterns hold Japanese characters or right-to-left marks.
    const platform::ShortDate mapped = ShortDateFromPattern(QString::fromUtf8(c.Pattern));
    EXPECT_EQ(mapped.Format, c.Format);
    EXPECT_EQ(mapped.Separator, c.Separator);
}

// Day, month and year must each occur exactly once; otherwise the whole result falls back to
// "m/d/yy" with '/'. If the fields are fine but no usable separator is found, the order of the
// fields is kept and only the separator falls back, as in "dd1MM1yy", which gives "dd/mm/yy".
// These tests get numbers for names, since the patterns hold characters that a test name can't.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ShortDatePatternTest,
    testing::Values(
        PatternCase{"dd-MMM-yy", "dd/mmm/yy", '-'},
        PatternCase{"d MMMM yyyy", "d/mmmm/yyyy", '/'},           // spaces alone: no separator
        PatternCase{"ddd, M/d/yy", "m/d/yy", '/'},                 // leading weekday would read as day first
        PatternCase{"dd.MM.yyyy dddd", "dd/mm/yyyy", '.'},
        PatternCase{"'day' d/M/yy", "d/m/yy", '/'},                // quoted letters are no fields
        PatternCase{"yyyy'年'M'月'd'日'", "yyyy/m/d", '/'},
        PatternCase{"dd''MM''yy", "dd/mm/yy", '\''},               // an escaped quote as separator
        PatternCase{"d\xE2\x80\x8F/M\xE2\x80\x8F/yyyy", "d/m/yyyy", '/'},
        PatternCase{"dd/MM/yy 'abc", "dd/mm/yy", '/'},             // unterminated quote
        PatternCase{"d/M/y", "d/m/yy", '/'},
        PatternCase{"d/M", "m/d/yy", '/'},                         // no year: fallback
        PatternCase{"d/M/yy/d", "m/d/yy", '/'},                    // day twice: fallback
        PatternCase{"", "m/d/yy", '/'},
        PatternCase{"dd1MM1yy", "dd/mm/yy", '/'}));                // a digit can't separate

// ---------------------------------------------------------------- names

TEST(NameText, ValidUtf8RoundTripsByteForByte)
{
    // Literals are split after a hex escape where the next letter is also a hex digit: "\xBFA"
    // would be read as one escape. The text with a zero byte needs its length given, or it would
    // end at "A".
    const std::vector<std::string> names{
        "",
        "Ann Lee",
        "M\xC3\xBCller",
        "\xEF\xBB\xBF" "Ann",              // a byte order mark stays
        std::string("A\0B", 3),
        "\xF0\x9F\x98\x80 smile",
        "\xEF\xBF\xBF",                    // U+FFFF
        "\xE6\x97\xA5\xE6\x9C\xAC",
    };
    for (const std::string& name : names)
        EXPECT_EQ(EncodeName(DecodeName(name)), name);
}

TEST(NameText, TypedLineBreaksThatWouldCutTheFileBecomeSpaces)
{
    // The carriage return and the byte 1A each become one space, while the line feed before "y" is
    // kept.
    EXPECT_EQ(EncodeName(QStringLiteral("Ann\rLee\x1A" "x\ny")), "Ann Lee x\ny");
}

TEST(NameText, InvalidUtf8ReadsAsWindows1252)
{
    struct Case {
        std::string Bytes;
        QString Text;
    };
    // One bad sequence makes the whole text be read byte by byte, not just the bad part: ED A0 80
    // gives three characters, í, a no-break space and €. The five bytes that Windows-1252 leaves
    // unassigned become the control characters of the same number.
    const std::vector<Case> cases{
        {"M\xFC" "ller", QStringLiteral(u"Müller")},
        {"\x80 \x9F", QStringLiteral(u"€ Ÿ")},
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D")},
        {"\x80" "abc", QStringLiteral(u"€abc")},                   // lone continuation byte
        {"ab\xC3", QStringLiteral(u"abÃ")},                          // cut-off sequence
        {"\xC0\xAF", QStringLiteral(u"À¯")},                         // overlong
        {"\xED\xA0\x80", QStringLiteral(u"í\u00A0€")},               // surrogate
        {"\xF4\x90\x80\x80", QStringLiteral(u"ô\u0090€€")},          // above U+10FFFF
        {std::string("\0\xFC", 2), QString(QChar(0)) + QChar(0xFC)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeName(c.Bytes), c.Text) << c.Bytes;
}

// Bytes below 80 hex are valid UTF-8 by themselves, while the upper 128 are not and go through the
// Windows-1252 reading. Two bytes with the same character would leave the set smaller than 256,
// and a name holding them could not be told apart.
TEST(NameText, EveryByteShowsAsItsOwnCharacter)
{
    std::set<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const QString text = DecodeName(std::string(1, static_cast<char>(byte)));
        // This one has to stop the test, as the next lines read the first character.
        ASSERT_EQ(text.size(), 1) << byte;
        EXPECT_NE(text[0], QChar::ReplacementCharacter) << byte;
        seen.insert(text[0].unicode());
    }
    EXPECT_EQ(seen.size(), 256u);
}

// ---------------------------------------------------------------- collation

std::vector<std::string> Ordered(const LocaleCollation& collation, const std::vector<std::string>& texts)
{
    // StableOrder returns positions in the input rather than texts, so they are looked up here to
    // make the expected lists readable.
    std::vector<std::string> result;
    for (std::size_t index : collation.StableOrder(texts))
        result.push_back(texts[index]);
    return result;
}

TEST(LocaleCollation, IgnoresLetterCaseInEveryLocale)
{
    // The C locale is the telling case: by plain character codes 'B' comes before 'a', so "Bob"
    // would lead the list.
    for (const QLocale& locale : {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")), QLocale::c(),
                                  QLocale::system()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const LocaleCollation collation(locale);
        EXPECT_EQ(Ordered(collation, {"carol", "Bob", "alice"}), (std::vector<std::string>{"alice", "Bob", "carol"}));
        EXPECT_LT(collation.CompareText("alice", "Bob"), 0);
        EXPECT_LT(collation.CompareText("Bob", "carol"), 0);
        EXPECT_GT(collation.CompareText("carol", "Bob"), 0);
        EXPECT_EQ(collation.CompareText("BOB", "bob"), 0);
    }
}

TEST(LocaleCollation, GermanUmlautsSortWithTheirBaseLetter)
{
    const LocaleCollation collation(QLocale(QStringLiteral("de_DE")));
    // The umlaut counts only when the base letters are equal. "Müller" therefore follows "Muller"
    // but still comes before "Mullers", and "Ärger" stands between "Adam" and "Arm" as if it began
    // with A.
    EXPECT_EQ(Ordered(collation, {"Zander", "Mz", "Mullers", "M\xC3\xBCller", "Muller", "\xC3\x84rger", "Adam", "Arm"}),
              (std::vector<std::string>{"Adam", "\xC3\x84rger", "Arm", "Muller", "M\xC3\xBCller", "Mullers", "Mz",
                                        "Zander"}));
    // A Windows-1252 name compares as the same text in UTF-8.
    EXPECT_EQ(collation.CompareText("M\xFC" "ller", "m\xC3\xBCller"), 0);
}

TEST(LocaleCollation, EqualTextsKeepTheirOrder)
{
    for (const QLocale& locale : {QLocale(QStringLiteral("en_US")), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const LocaleCollation collation(locale);
        const std::vector<std::string> texts{"bob", "Bob", "zed", "BOB", "alice", "bOb"};
        // Position 4 is "alice", then the four spellings of bob follow as they came in, at 0, 1, 3
        // and 5, and "zed" at 2 is last.
        EXPECT_EQ(collation.StableOrder(texts), (std::vector<std::size_t>{4, 0, 1, 3, 5, 2}));
    }
}

// StableOrder works from precomputed keys; it must agree with CompareText.
TEST(LocaleCollation, StableOrderAgreesWithCompareText)
{
    // The list mixes case pairs, accents, both encodings, an embedded zero byte, an invalid byte,
    // digits and an empty text, where a precomputed key and a direct comparison are most likely to
    // part ways.
    const std::vector<std::string> texts{
        "", " ", "Ann", "ann", "Ann Lee", "AnnLee", "ann-lee", "Anne", "\xC3\x85sa", "Asa", "\xC3\xA5sa",
        "M\xFC" "ller", "M\xC3\xBCller", "Mueller", "Muller", "10", "9", "Zo\xC3\xAB", "zoe", "\xE6\x97\xA5",
        std::string("A\0B", 3), "AB", "\x80", "\xC3\x9F", "ss", "SS", "\xC3\xB8", "o", "\xF0\x9F\x98\x80",
        "0.036985375000000000Ann", "0.036985375000000000ann", "0.036985376000000000Al", "1.000000000000000000"};
    for (const char* name : {"en_US", "de_DE", "sv_SE", "tr_TR", "ja_JP", "C"}) {
        SCOPED_TRACE(name);
        const LocaleCollation collation{QLocale(QString::fromLatin1(name))};
        const std::vector<std::size_t> order = collation.StableOrder(texts);
        ASSERT_EQ(order.size(), texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Each text is compared with all that follow it, not just with its neighbour, so an
            // order that holds only step by step is caught too.
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                const int compared = collation.CompareText(texts[order[i]], texts[order[j]]);
                EXPECT_LE(compared, 0) << i << " " << j;
                if (compared == 0) {
                    // Texts that compare equal must keep their input order, which means that their
                    // positions rise.
                    EXPECT_LT(order[i], order[j]);
                }
            }
        }
    }
}

TEST(LocaleCollation, LowersByTheLocale)
{
    const LocaleCollation english(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(english.Lower("-M"), "-m");
    EXPECT_EQ(english.Lower("\xC3\x84" "BC M\xC3\x9C" "LLER"), "\xC3\xA4" "bc m\xC3\xBC" "ller");
    EXPECT_EQ(english.Lower("M\xDC" "LLER"), "m\xC3\xBC" "ller");  // Windows-1252 in, UTF-8 out
    // The counterpart of the Turkish case below, where the same capital lowers to the dotless ı,
    // the bytes C4 B1.
    EXPECT_EQ(english.Lower("I"), "i");
#if !defined(_WIN32)
    // Qt without ICU, as built for Windows, lowers by a locale's own rules
    // only for the system's locale.
    EXPECT_EQ(LocaleCollation(QLocale(QStringLiteral("tr_TR"))).Lower("I"), "\xC4\xB1");
#endif
    EXPECT_EQ(LocaleCollation(QLocale::c()).Lower("-M"), "-m");
}

// Find-as-you-type keys: case and accents left out, so that what is typed
// either way finds the name; other letters stay apart.
TEST(LocaleCollation, FindKeysLeaveOutCaseAndAccents)
{
    struct Case {
        const char* locale;
        const char* text;
        const char* key;
    };
    // The keys are lower-case UTF-8 whatever the encoding of the input. An ü written as one
    // character, as one Windows-1252 byte or as u with a combining mark gives the same "muller",
    // whereas ß and ø are kept as they are, though Ø is lowered.
    const Case cases[] = {
        {"en_US", "Zo\xC3\xAB ADAMS", "zoe adams"},
        {"de_DE", "M\xC3\x9C" "LLER", "muller"},
        {"de_DE", "M\xDC" "ller", "muller"},             // Windows-1252
        {"de_DE", "Mu\xCC\x88ller", "muller"},          // u and a combining diaeresis
        {"en_US", "Fran\xC3\xA7ois \xC3\x85sa", "francois asa"},
        {"en_US", "\xEF\xAC\x81nn", "finn"},             // the fi ligature
        {"en_US", "Stra\xC3\x9F" "e", "stra\xC3\x9F" "e"},  // a letter of its own
        {"en_US", "\xC3\x98ystein", "\xC3\xB8ystein"},
    };
    for (const Case& c : cases) {
        const LocaleCollation collation{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(collation.FindKey(c.text), c.key) << c.locale << " " << c.text;
    }
}

// ---------------------------------------------------------------- clock

// Read against the C library's own local time. Under a zone far from UTC a
// clock that read UTC, or the zone twice, would be hours off: ctest runs
// this under Pacific/Chatham too (UTC+12:45, +13:45 in summer).
TEST(SystemClock, ReadsTheLocalTimeAsADaySerial)
{
    // Whole days plus the elapsed part of the day: 18:00 is 64,800 of 86,400 seconds, so .75. The
    // C library counts years from 1900 and months from 0, hence the two corrections.
    const auto serialOf = [](const std::tm& t, long nanoseconds) {
        return static_cast<double>(roster::DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday))
               + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + nanoseconds / 1e9) / 86'400;
    };
    const auto read = [&](bool local) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        std::tm t{};
#if defined(_WIN32)
        // The Windows functions take the result first and the time second, the other way round
        // from the POSIX ones below.
        if (local)
            ::localtime_s(&t, &now.tv_sec);
        else
            ::gmtime_s(&t, &now.tv_sec);
#else
        if (local)
            ::localtime_r(&now.tv_sec, &t);
        else
            ::gmtime_r(&now.tv_sec, &t);
#endif
        return serialOf(t, now.tv_nsec);
    };
    const double before = read(true);
    // Read between two readings of the C library's clock, so the right answer must lie between
    // them however long the calls take.
    const double now = platform::SystemClock().Now();
    const double after = read(true);
    const double utc = read(false);
    // One second as a part of a day, allowed on both sides so that a clock that drops or rounds
    // the fraction of a second still passes.
    const double second = 1.0 / 86'400;
    EXPECT_GE(now, before - second);
    EXPECT_LE(now, after + second);

    // The zone asked for is the one in force (its data installed).
    if (const char* zone = std::getenv("TZ"); zone && std::string(zone) == "Pacific/Chatham") {
        // Rounded to quarter hours, since this zone is 45 minutes off the full hour. UTC was read
        // a moment after the clock, so the raw difference falls slightly short of 12.75 or 13.75,
        // and the rounding takes that away.
        const double hours = std::round((now - utc) * 24 * 4) / 4;
        EXPECT_TRUE(hours == 12.75 || hours == 13.75) << hours << " hours from UTC";
    }
}

} // namespace
