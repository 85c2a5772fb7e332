// The user's regional formats the program shows and stores dates and numbers
// with. The defaults are the fallbacks used when the locale supplies none.
#pragma once

#include <array>
#include <string>

namespace roster {

struct FormatSettings {
    // Letters d, m, y in either case, "/" for the separator, quoted text.
    std::string ShortDateFormat = "m/d/yy";
    char DateSeparator = '/';
    // Dates said in full, to a screen reader: the same letters, month names
    // and text in quotes; no weekday.
    std::string LongDateFormat = "mmmm d, yyyy";
    char DecimalSeparator = '.';
    // Names as UTF-8, January and Sunday first.
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March", "April",
                                               "May", "June", "July", "August",
                                               "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};

    bool operator==(const FormatSettings&) const = default;
};

} // namespace roster
