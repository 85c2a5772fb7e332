// The user's locale for the core: formats, collation, names' text forms, and
// the local clock.
#pragma once

#include "Clock.h"
#include "Collation.h"
#include "FormatSettings.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <string>
#include <string_view>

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

// Lowercasing and case-insensitive comparison by the locale's collation.
class LocaleCollation final : public roster::Collation {
public:
    explicit LocaleCollation(const QLocale& locale = QLocale());
    std::string Lower(std::string_view text) const override;
    int CompareText(std::string_view a, std::string_view b) const override;
    std::vector<std::size_t> Ranks(const std::vector<std::string>& texts) const override;

private:
    QLocale locale_;
    QCollator collator_;
};

// A name's bytes for display: UTF-8 when they are valid UTF-8, otherwise
// Windows-1252, so that every byte shows as some character.
QString DecodeName(std::string_view bytes);
// A name typed by the user, stored as UTF-8, with the two characters that
// would break the data file's lines (CR, 0x1A) turned into spaces.
std::string EncodeName(const QString& text);

// The local wall clock to the millisecond.
class SystemClock final : public roster::Clock {
public:
    roster::DaySerial Now() const override;
};

} // namespace platform
