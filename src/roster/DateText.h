// Dates as the user sees and types them, in the short date format.
#pragma once

#include "roster/Calendar.h"
#include "roster/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace roster {

// The date `serial` falls on, rounded to the millisecond, in the short date
// format. Serials outside the years 1 to 9999, NaN and infinities give "".
std::string DateToText(DaySerial serial, const FormatSettings& settings);

// The date DateToText shows for `serial`, for other forms of it; nothing
// where DateToText gives "".
std::optional<CivilDate> DateOfSerial(DaySerial serial);

// The serial of the typed date at 00:00. Two-digit years fall in the century
// of `currentYear`, which also stands in when the year is left out. Throws
// EConvertError "'%s' is not a valid date" with the whole text.
DaySerial TextToDate(std::string_view text, const FormatSettings& settings, int currentYear);

} // namespace roster
