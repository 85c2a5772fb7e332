#include "roster/Calendar.h"

namespace roster {

namespace {
// Days from 1 March 0000 (the era origin of the algorithm) to 30 December 1899.
constexpr std::int64_t SerialEpoch = 693899;
} // namespace

bool IsLeapYear(int year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) noexcept
{
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Lengths[month - 1];
}

bool IsValidDate(int year, int month, int day) noexcept
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

// Civil-from-days and days-from-civil after H. Hinnant's algorithms, with the
// year starting on 1 March so that the leap day ends it.
std::int64_t DaysFromCivil(int year, int month, int day) noexcept
{
    const std::int64_t y = year - (month <= 2 ? 1 : 0);      // [0, 9999]
    const std::int64_t era = y / 400;                         // [0, 24]
    const std::int64_t yoe = y - era * 400;                   // [0, 399]
    const std::int64_t mp = (month + 9) % 12;                 // [0, 11], March = 0
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;    // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * 146097 + doe - SerialEpoch;
}

CivilDate CivilFromDays(std::int64_t days) noexcept
{
    const std::int64_t z = days + SerialEpoch;                // [305, 3652364]
    const std::int64_t era = z / 146097;                      // [0, 24]
    const std::int64_t doe = z - era * 146097;                // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);  // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;              // [0, 11]
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);  // [1, 31]
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);  // [1, 12]
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DayOfWeek(std::int64_t days) noexcept
{
    // Serial 0 was a Saturday.
    const std::int64_t w = (days + 6) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

DaySerial EncodeDaySerial(int year, int month, int day,
                          int hour, int minute, int second, int millisecond) noexcept
{
    const double date = static_cast<double>(DaysFromCivil(year, month, day));
    const double time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond)
        / 86400000.0;
    // Before 1899 the fraction still counts forward from midnight of the date.
    return date >= 0 ? date + time : date - time;
}

} // namespace roster
