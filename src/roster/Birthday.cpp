#include "roster/Birthday.h"

#include "roster/Calendar.h"
#include "roster/DateText.h"

#include <cstddef>
#include <vector>

namespace roster {

namespace {

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// The value of `text` when it is `count` digits, else -1.
int Digits(std::string_view text, std::size_t count) noexcept
{
    if (text.size() != count)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Some year's day, or nothing.
std::optional<TBirthday> Valid(int year, int month, int day) noexcept
{
    const TBirthday birthday{year, month, day};
    if (!IsValidBirthday(birthday))
        return std::nullopt;
    return birthday;
}

void AppendTwoDigits(std::string& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

void AppendNumber(std::string& out, int value, bool padded)
{
    if (padded || value >= 10)
        AppendTwoDigits(out, value);
    else
        out += static_cast<char>('0' + value);
}

// How many of letter `lower` (either case) the format's first run of it has.
std::size_t RunOf(const std::string& format, char lower)
{
    const char upper = static_cast<char>(lower - 'a' + 'A');
    std::size_t count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != lower && format[i] != upper)
            continue;
        while (i < format.size() && (format[i] == lower || format[i] == upper)) {
            ++count;
            ++i;
        }
        break;
    }
    return count;
}

// The numbers of an exported short date written with one separator (not a
// blank) throughout: up to three runs of up to four digits, a trailing
// separator allowed ("20.12."), blanks around the numbers passed over.
using TNumbers = std::vector<std::string_view>;

std::optional<TNumbers> Split(std::string_view text, char separator)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    TNumbers numbers;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && blank(text[i]))
            ++i;
    };
    skipBlanks();
    for (;;) {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == start || i - start > 4 || numbers.size() == 3)
            return std::nullopt;
        numbers.push_back(text.substr(start, i - start));
        skipBlanks();
        if (i == text.size())
            return numbers;
        if (text[i] == separator) {
            ++i;
            skipBlanks();
            if (i == text.size())
                return numbers;  // "20.12."
        } else {
            return std::nullopt;
        }
    }
}

int NumberOf(std::string_view digits) noexcept
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The ISO forms, a time after "T" already cut off.
std::optional<TBirthday> IsoDate(std::string_view text)
{
    if (text.starts_with("--")) {
        text.remove_prefix(2);
        if (text.size() == 5 && text[2] == '-')
            return Valid(0, Digits(text.substr(0, 2), 2), Digits(text.substr(3), 2));
        if (text.size() == 4)
            return Valid(0, Digits(text.substr(0, 2), 2), Digits(text.substr(2), 2));
        return std::nullopt;
    }
    int year = -1;
    int month = -1;
    int day = -1;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        year = Digits(text.substr(0, 4), 4);
        month = Digits(text.substr(5, 2), 2);
        day = Digits(text.substr(8, 2), 2);
    } else if (text.size() == 8) {
        year = Digits(text.substr(0, 4), 4);
        month = Digits(text.substr(4, 2), 2);
        day = Digits(text.substr(6, 2), 2);
    } else {
        return std::nullopt;
    }
    // Year 0000 stands for none in some address books' exports.
    if (year < 0)
        return std::nullopt;
    return Valid(year, month, day);
}

// The date of a date and time, blanks around it passed over: a time of day
// after it ("T00:00:00Z", " 00:00") says nothing of the birthday.
std::string_view DateOnly(std::string_view text) noexcept
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    const std::size_t time = text.find_first_of("T \t");
    return time == std::string_view::npos ? text : text.substr(0, time);
}

} // namespace

bool IsValidBirthday(const TBirthday& birthday) noexcept
{
    if (birthday.Year == 0)
        return birthday.Month >= 1 && birthday.Month <= 12 && birthday.Day >= 1
            && birthday.Day <= DaysInMonth(2000, birthday.Month);  // a leap year: 29 February is someone's
    return IsValidDate(birthday.Year, birthday.Month, birthday.Day);
}

std::string BirthdayFileText(const TBirthday& birthday)
{
    std::string text;
    text.reserve(10);
    if (birthday.Year == 0) {
        text += "--";
    } else {
        AppendTwoDigits(text, birthday.Year / 100);
        AppendTwoDigits(text, birthday.Year % 100);
        text += '-';
    }
    AppendTwoDigits(text, birthday.Month);
    text += '-';
    AppendTwoDigits(text, birthday.Day);
    return text;
}

std::optional<TBirthday> BirthdayOfFileText(std::string_view text)
{
    if (text.size() != 7 && text.size() != 10)
        return std::nullopt;
    if (text.size() == 10 && text.starts_with("0000"))
        return std::nullopt;  // no year is "--", never a year 0
    const std::optional<TBirthday> birthday = IsoDate(text);
    // "19861220" and "--1220" are the vCard's, not the file's.
    if (!birthday || text[text.size() - 3] != '-')
        return std::nullopt;
    return birthday;
}

std::string BirthdayToText(const TBirthday& birthday, const FormatSettings& settings)
{
    const std::string& format = settings.ShortDateFormat;
    if (birthday.Year != 0) {
        FormatSettings fullYear = settings;
        std::string& withFullYear = fullYear.ShortDateFormat;
        withFullYear.clear();
        for (std::size_t i = 0; i < format.size();) {
            if (format[i] == 'y' || format[i] == 'Y') {
                while (i < format.size() && (format[i] == 'y' || format[i] == 'Y'))
                    ++i;
                withFullYear += "yyyy";
            } else {
                withFullYear += format[i++];
            }
        }
        return DateToText(static_cast<DaySerial>(DaysFromCivil(birthday.Year, birthday.Month, birthday.Day)), fullYear);
    }
    const char separator = settings.DateSeparator;
    const bool dayPadded = RunOf(format, 'd') >= 2;
    const bool monthPadded = RunOf(format, 'm') >= 2;
    std::string text;
    if (DateOrderOf(format) == TDateOrder::DayMonthYear) {
        AppendNumber(text, birthday.Day, dayPadded);
        text += separator;
        AppendNumber(text, birthday.Month, monthPadded);
        // "20.12.": where dots end the numbers, the last one keeps its own.
        if (separator == '.')
            text += '.';
    } else {
        AppendNumber(text, birthday.Month, monthPadded);
        text += separator;
        AppendNumber(text, birthday.Day, dayPadded);
    }
    return text;
}

std::optional<TBirthday> TryTextToBirthday(std::string_view text, const FormatSettings& settings, int currentYear)
{
    // The data file's form is no one's short date, so it cannot be misread.
    if (const auto iso = BirthdayOfFileText(text))
        return iso;
    const std::optional<TTypedDay> typed = ScanTypedDay(text, settings, currentYear, true);
    if (!typed)
        return std::nullopt;
    return Valid(typed->Year, typed->Month, typed->Day);
}

TBirthday TextToBirthday(std::string_view text, const FormatSettings& settings, int currentYear)
{
    if (const auto birthday = TryTextToBirthday(text, settings, currentYear))
        return *birthday;
    EConvertError error(TMessage{TMessageKind::NotADate, std::string(text)});
    error.SetExpected(TypedDateMessage(settings));
    throw error;
}

std::optional<TBirthday> BirthdayOfIsoText(std::string_view text)
{
    return IsoDate(DateOnly(text));
}

std::optional<TBirthday> BirthdayOfExportText(std::string_view text, const FormatSettings& settings)
{
    text = DateOnly(text);
    if (const auto iso = IsoDate(text))
        return iso;

    // A short date: its separator is the first character that is no digit.
    std::size_t first = 0;
    while (first < text.size() && IsDigit(text[first]))
        ++first;
    if (first == text.size() || (text[first] != '/' && text[first] != '.' && text[first] != '-'))
        return std::nullopt;
    const std::optional<TNumbers> numbers = Split(text, text[first]);
    if (!numbers || numbers->size() < 2)
        return std::nullopt;
    const TNumbers& n = *numbers;
    if (n.size() == 3 && n[0].size() == 4)
        return Valid(NumberOf(n[0]), NumberOf(n[1]), NumberOf(n[2]));
    const int a = NumberOf(n[0]);
    const int b = NumberOf(n[1]);
    bool dayFirst = DateOrderOf(settings.ShortDateFormat) == TDateOrder::DayMonthYear;
    if (a > 12 && b <= 12)
        dayFirst = true;
    else if (b > 12 && a <= 12)
        dayFirst = false;
    int year = 0;
    if (n.size() == 3) {
        year = NumberOf(n[2]);
        // Windows' own window for two-digit years: 1930 to 2029.
        if (n[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    return Valid(year, dayFirst ? b : a, dayFirst ? a : b);
}

} // namespace roster
