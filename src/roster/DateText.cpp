#include "roster/DateText.h"

#include "roster/Convert.h"
#include "roster/Errors.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace roster {

namespace {

constexpr std::int64_t MsPerDay = 86400000;

// The whole day a serial falls on once rounded to the millisecond, or nothing
// for NaN, infinities and dates outside the years 1 to 9999. The integer part
// is the date also before 1899 (-1.25 is 29 December 1899, 06:00), so the
// milliseconds are cut towards zero.
std::optional<std::int64_t> DayOfSerial(DaySerial serial)
{
    // Checked before any conversion to an integer, which would be undefined
    // for values out of range.
    if (!(std::fabs(serial) < 3.0e6))
        return std::nullopt;
    const long double ms = std::round(static_cast<long double>(serial) * MsPerDay);
    const std::int64_t days = static_cast<std::int64_t>(ms) / MsPerDay;
    if (days < MinDateDays || days > MaxDateDays)
        return std::nullopt;
    return days;
}

bool IsLetter(char c, char lower)
{
    return c == lower || c == lower - 'a' + 'A';
}

void AppendPadded(std::string& out, int value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// One run of d, m or y letters: `count` letters of kind `lower`.
void AppendField(std::string& out, char lower, std::size_t count, const CivilDate& date,
                 std::int64_t days, const FormatSettings& settings)
{
    switch (lower) {
    case 'd':
        if (count <= 2)
            AppendPadded(out, date.Day, static_cast<int>(count));
        else if (count == 3)
            out += settings.ShortDayNames[static_cast<std::size_t>(DayOfWeek(days))];
        else
            out += settings.LongDayNames[static_cast<std::size_t>(DayOfWeek(days))];
        break;
    case 'm':
        if (count <= 2)
            AppendPadded(out, date.Month, static_cast<int>(count));
        else if (count == 3)
            out += settings.ShortMonthNames[static_cast<std::size_t>(date.Month - 1)];
        else
            out += settings.LongMonthNames[static_cast<std::size_t>(date.Month - 1)];
        break;
    default:  // 'y'
        if (count <= 2)
            AppendPadded(out, date.Year % 100, 2);
        else
            AppendPadded(out, date.Year, 4);
        break;
    }
}

// Reads the typed text left to right.
class DateScanner {
public:
    DateScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    void SkipSpaces()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    // Spaces, then decimal digits while the value read so far is below 1000.
    std::optional<int> Number()
    {
        SkipSpaces();
        const std::size_t start = pos_;
        int value = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && value < 1000) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (pos_ == start)
            return std::nullopt;
        return value;
    }

    // Spaces, then the date separator. Where the separator is itself a space,
    // the spaces skipped are the separator; otherwise no date could be typed.
    bool Separator()
    {
        const std::size_t start = pos_;
        SkipSpaces();
        if (separator_ == ' ')
            return pos_ > start;
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
};

} // namespace

TDateOrder DateOrderOf(const std::string& shortDateFormat)
{
    for (const char c : shortDateFormat) {
        if (IsLetter(c, 'd'))
            return TDateOrder::DayMonthYear;
        if (IsLetter(c, 'y') || IsLetter(c, 'e'))
            return TDateOrder::YearMonthDay;
        if (IsLetter(c, 'm'))
            return TDateOrder::MonthDayYear;
    }
    return TDateOrder::MonthDayYear;
}

std::optional<TTypedDay> ScanTypedDay(std::string_view text, const FormatSettings& settings, int currentYear,
                                      bool yearOptional)
{
    DateScanner scan(text, settings.DateSeparator);
    const TDateOrder order = DateOrderOf(settings.ShortDateFormat);

    const auto first = scan.Number();
    if (!first || !scan.Separator())
        return std::nullopt;
    const auto second = scan.Number();
    if (!second)
        return std::nullopt;

    // 64 bits: the century added to a two-digit year must not overflow
    // whatever current year the caller passes.
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    std::optional<int> third;
    if (scan.Separator()) {
        third = scan.Number();
        // "20.12.": day and month alone may end in the separator where the
        // year is optional; elsewhere a separator asks for a third number.
        if (!third && !yearOptional)
            return std::nullopt;
    }
    if (third) {
        switch (order) {
        case TDateOrder::MonthDayYear: month = *first; day = *second; year = *third; break;
        case TDateOrder::DayMonthYear: day = *first; month = *second; year = *third; break;
        case TDateOrder::YearMonthDay: year = *first; month = *second; day = *third; break;
        }
        if (year <= 99)
            year += static_cast<std::int64_t>(currentYear) / 100 * 100;
        scan.Separator();
    } else {
        year = yearOptional ? 0 : currentYear;
        if (order == TDateOrder::DayMonthYear) {
            day = *first;
            month = *second;
        } else {
            month = *first;
            day = *second;
        }
    }
    scan.SkipSpaces();

    if (!scan.AtEnd() || ((third || !yearOptional) && (year < 1 || year > 9999)))
        return std::nullopt;
    return TTypedDay{static_cast<int>(year), month, day};
}

namespace {

std::optional<DaySerial> ScanDate(std::string_view text, const FormatSettings& settings,
                                  int currentYear)
{
    const auto typed = ScanTypedDay(text, settings, currentYear, false);
    if (!typed || !IsValidDate(typed->Year, typed->Month, typed->Day))
        return std::nullopt;
    return static_cast<DaySerial>(DaysFromCivil(typed->Year, typed->Month, typed->Day));
}

std::string FormatDate(DaySerial serial, const std::string& format, const FormatSettings& settings)
{
    const auto days = DayOfSerial(serial);
    if (!days)
        return {};
    const CivilDate date = CivilFromDays(*days);

    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            const std::size_t end = close == std::string::npos ? format.size() : close;
            out.append(format, i + 1, end - i - 1);
            i = close == std::string::npos ? end : end + 1;
            continue;
        }
        if (c == '/') {
            out += settings.DateSeparator;
            ++i;
            continue;
        }
        const char lower = IsLetter(c, 'd') ? 'd' : IsLetter(c, 'm') ? 'm' : IsLetter(c, 'y') ? 'y' : 0;
        if (lower == 0) {
            out += c;
            ++i;
            continue;
        }
        std::size_t count = 0;
        while (i < format.size() && IsLetter(format[i], lower)) {
            ++count;
            ++i;
        }
        AppendField(out, lower, count, date, *days, settings);
    }
    return out;
}

void AppendDigits(std::string& out, std::int64_t value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 20);
    for (int i = count; i < width; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

} // namespace

std::string DateToText(DaySerial serial, const FormatSettings& settings)
{
    return FormatDate(serial, settings.ShortDateFormat, settings);
}

std::string DateToLongText(DaySerial serial, const FormatSettings& settings)
{
    return FormatDate(serial, settings.LongDateFormat, settings);
}

TMessage TypedDateMessage(const FormatSettings& settings)
{
    // 15 December 2026: a day that cannot be taken for a month, and a year
    // in full, which every short date format reads.
    const std::string s(1, settings.DateSeparator);
    switch (DateOrderOf(settings.ShortDateFormat)) {
    case TDateOrder::DayMonthYear: return {TMessageKind::DayMonthYear, "15" + s + "12" + s + "2026"};
    case TDateOrder::YearMonthDay: return {TMessageKind::YearMonthDay, "2026" + s + "12" + s + "15"};
    case TDateOrder::MonthDayYear: break;
    }
    return {TMessageKind::MonthDayYear, "12" + s + "15" + s + "2026"};
}

std::string TypedDateForm(const FormatSettings& settings)
{
    return EnglishText(TypedDateMessage(settings));
}

std::optional<DaySerial> TryTextToDate(std::string_view text, const FormatSettings& settings, int currentYear)
{
    return ScanDate(text, settings, currentYear);
}

DaySerial TextToDate(std::string_view text, const FormatSettings& settings, int currentYear)
{
    if (const auto serial = ScanDate(text, settings, currentYear))
        return *serial;
    EConvertError error(TMessage{TMessageKind::NotADate, std::string(text)});
    error.SetExpected(TypedDateMessage(settings));
    throw error;
}

std::string IsoDateTimeText(DaySerial serial)
{
    // Checked before any conversion to an integer, which would be undefined
    // for NaN and values out of range.
    if (std::fabs(serial) < 3.0e6) {
        // The integer part is the date also before 1899 (-1.25 is 29 December
        // 1899, 06:00): the time counts forward from it.
        const long double whole = std::trunc(static_cast<long double>(serial));
        std::int64_t days = static_cast<std::int64_t>(whole);
        auto seconds = static_cast<std::int64_t>(std::round(std::fabs(serial - whole) * 86400.0L));
        if (seconds >= 86400) {
            // Rounded up to the next midnight, which the last day has not.
            if (days == MaxDateDays) {
                seconds = 86399;
            } else {
                seconds -= 86400;
                ++days;
            }
        }
        if (days >= MinDateDays && days <= MaxDateDays) {
            const CivilDate date = CivilFromDays(days);
            std::string text;
            text.reserve(19);
            AppendDigits(text, date.Year, 4);
            text += '-';
            AppendDigits(text, date.Month, 2);
            text += '-';
            AppendDigits(text, date.Day, 2);
            text += 'T';
            AppendDigits(text, seconds / 3600, 2);
            text += ':';
            AppendDigits(text, seconds / 60 % 60, 2);
            text += ':';
            AppendDigits(text, seconds % 60, 2);
            return text;
        }
    }
    return FloatToStr(serial, '.');
}

} // namespace roster
