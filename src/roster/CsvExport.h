// The roster as a CSV file a spreadsheet opens.
#pragma once

#include "roster/Roster.h"

#include <string>
#include <string_view>

namespace roster {

// The export's header, which Import knows it by; and the header it had
// before birthdays, which Import still knows.
inline constexpr std::string_view ExportCsvHeader = "Name,Interval,Last contact,Next contact,Note,Birthday";
inline constexpr std::string_view ExportCsvHeaderWithoutBirthday = "Name,Interval,Last contact,Next contact,Note";

// One row per person in roster order: UTF-8 with a byte order mark, CR LF
// line ends, RFC 4180 quoting, the header ExportCsvHeader. Dates as IsoDateTimeText;
// names and notes as TextAsUtf8, a note's line breaks kept; a birthday in the
// data file's form ("1986-12-20", "--12-20", guarded as any cell), empty
// where there is none. ReadAddressBook reads it back to the same names and
// birthdays.
std::string ExportCsv(const TRoster& roster);

} // namespace roster
