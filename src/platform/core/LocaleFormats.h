// The user's regional formats for the core, read from a Qt locale: the
// short date pattern, the date and decimal separators, the day and month
// names.
#pragma once

#include "roster/FormatSettings.h"

#include <QLocale>
#include <QString>

#include <string>

namespace platform {

// The locale's short date pattern mapped onto the letters d, m, y and "/",
// its date and decimal separators and its day and month names; the core's
// fallbacks where the locale supplies none (the C locale among them).
roster::FormatSettings FormatSettingsFromLocale(const QLocale& locale);

// A Qt short date pattern as the core's short date format and date separator.
// Only what the core's date reader can read back is kept around the fields:
// the separator (written "/") and spaces; weekday names and other literal
// text are dropped. A pattern without exactly one day, month and year field
// gives the fallbacks "m/d/yy" and '/'.
struct ShortDate {
    std::string Format;
    char Separator;
};
ShortDate ShortDateFromPattern(const QString& pattern);

// A Qt long date pattern as the core's long date format, for dates said in
// full: the weekday and the text that joins it to the date left out, other
// text kept in quotes. A pattern without exactly one day, month and year
// field gives the core's fallback.
std::string LongDateFromPattern(const QString& pattern);

} // namespace platform
