// Dates as the user sees and types them, in the short date format.
#pragma once

#include "roster/Calendar.h"
#include "roster/Errors.h"
#include "roster/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace roster {

// The date `serial` falls on, rounded to the millisecond, in the short date
// format. Serials outside the years 1 to 9999, NaN and infinities give "".
std::string DateToText(DaySerial serial, const FormatSettings& settings);

// The same date in the long date format, as it is said in full ("October 5,
// 2026" by the fallbacks); "" where DateToText gives "".
std::string DateToLongText(DaySerial serial, const FormatSettings& settings);

// What a typed date must look like, for those who cannot see the dates the
// program shows: the order TextToDate reads the numbers in and an example
// with the date separator, as "day, month and year as 15.12.2026"; the
// message, for the windows to word in the user's language.
std::string TypedDateForm(const FormatSettings& settings);
TMessage TypedDateMessage(const FormatSettings& settings);

// The order the short date format has day, month and year in, by its first
// letter of them.
enum class TDateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
TDateOrder DateOrderOf(const std::string& shortDateFormat);

// The numbers of a date typed in the short date format's order, spaces
// around them passed over. Three numbers: a two-digit year falls in the
// century of `currentYear`, and a year outside 1 to 9999 is nothing. Two:
// `currentYear`, or Year 0 where the year is optional, which also lets the
// two end in the separator ("20.12."). Nothing for anything else; whether
// the numbers make a day is the caller's to check.
struct TTypedDay {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};
std::optional<TTypedDay> ScanTypedDay(std::string_view text, const FormatSettings& settings, int currentYear,
                                      bool yearOptional);

// The serial of the typed date at 00:00. Two-digit years fall in the century
// of `currentYear`, which also stands in when the year is left out. Throws
// EConvertError "'%s' is not a valid date" with the whole text, expecting
// the TypedDateForm.
DaySerial TextToDate(std::string_view text, const FormatSettings& settings, int currentYear);
// The same, with nothing for a text that is no date.
std::optional<DaySerial> TryTextToDate(std::string_view text, const FormatSettings& settings, int currentYear);

// A date as CSV exports write it, local time to the nearest second:
// "2026-12-15T12:00:00"; the plain number for a serial outside the years 1
// to 9999.
std::string IsoDateTimeText(DaySerial serial);

} // namespace roster
