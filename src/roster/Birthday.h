// A person's birthday, with or without the year it was in: its forms in the
// data file (the vCard's), in address books and as the user types it.
#pragma once

#include "roster/Errors.h"
#include "roster/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace roster {

struct TBirthday {
    int Year = 0;   // 0: not known; else [1, 9999]
    int Month = 1;  // [1, 12]
    int Day = 1;    // [1, 31]; 29 February without a year

    bool operator==(const TBirthday&) const = default;
};

// A day that is some year's: without a year, 29 February is one.
bool IsValidBirthday(const TBirthday& birthday) noexcept;

// The data file's form, the vCard's date: "1986-12-20", or "--12-20" without
// a year. The same under every regional setting.
std::string BirthdayFileText(const TBirthday& birthday);

// The data file's form read back, strictly: four-digit year or "--", two
// digits each for month and day, nothing around them; nothing where the text
// is not that or not a valid birthday.
std::optional<TBirthday> BirthdayOfFileText(std::string_view text);

// The birthday as the person dialog shows it, in the short date format: with
// the year in full (a two-digit year read back would land in this century),
// or without it the day and month alone in the format's order ("20.12.",
// "12/20", "12-20").
std::string BirthdayToText(const TBirthday& birthday, const FormatSettings& settings);

// A typed birthday: day and month in the short date format's order, the year
// optional (a trailing separator allowed). Two-digit years fall in the
// century of `currentYear`, as TextToDate reads them. Throws EConvertError
// "'%s' is not a valid date", expecting the TypedDateForm, for a text that
// is not a day (31.04., 29.02.2025).
TBirthday TextToBirthday(std::string_view text, const FormatSettings& settings, int currentYear);
std::optional<TBirthday> TryTextToBirthday(std::string_view text, const FormatSettings& settings, int currentYear);

// A vCard's BDAY or another ISO 8601 date: "1996-04-15", "19960415",
// "--04-15", "--0415", a time after a "T" ignored, year 0000 read as none.
// Nothing for anything else (a year or a month alone among it).
std::optional<TBirthday> BirthdayOfIsoText(std::string_view text);

// A birthday as address books export it: ISO 8601 as above, or a short date as the
// exporting system wrote it ("4/15/1996", "15.04.1996", "15/04/96"), its
// day and month read in `settings`' order where both could be either; one
// that cannot be a month tells the order. Nothing for anything else, and for
// Outlook's "0/0/00" (none).
std::optional<TBirthday> BirthdayOfExportText(std::string_view text, const FormatSettings& settings);

} // namespace roster
