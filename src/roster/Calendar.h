// Proleptic Gregorian calendar arithmetic on day serials: days counted from
// 30 December 1899, the fraction being the part of the day elapsed.
#pragma once

#include <cstdint>

namespace roster {

using DaySerial = double;

struct CivilDate {
    int Year;      // [1, 9999] for every date the program shows or reads
    int Month;     // [1, 12]
    int Day;       // [1, DaysInMonth(Year, Month)]
};

bool IsLeapYear(int year) noexcept;
int DaysInMonth(int year, int month) noexcept;      // month in [1, 12]
bool IsValidDate(int year, int month, int day) noexcept;  // year in [1, 9999]

// Whole days since 30 December 1899 of a valid date; 1 Jan 0001 gives -693593.
std::int64_t DaysFromCivil(int year, int month, int day) noexcept;
// Inverse of DaysFromCivil for days in [-693593, 2958465] (years 1 to 9999).
CivilDate CivilFromDays(std::int64_t days) noexcept;

inline constexpr std::int64_t MinDateDays = -693593;  // 1 January 0001
inline constexpr std::int64_t MaxDateDays = 2958465;  // 31 December 9999

// Day of the week, 0 = Sunday .. 6 = Saturday.
int DayOfWeek(std::int64_t days) noexcept;

// The serial of a date and a time of day to the millisecond.
DaySerial EncodeDaySerial(int year, int month, int day,
                          int hour, int minute, int second, int millisecond) noexcept;

} // namespace roster
