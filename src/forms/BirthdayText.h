// How the windows word a birthday that is coming: the reminder's entry, the
// roster window's name cell and what a screen reader is told of both.
#pragma once

#include "roster/FormatSettings.h"
#include "roster/Reminder.h"

#include <QString>

// A day of the year in the regional order: "Dec 20", "20. Dez"; in full
// "December 20", "20. Dezember".
QString MonthDayText(int month, int day, const roster::FormatSettings& formats, bool inFull);

// The day in the regional order with the weekday: "Sun Dec 20", "So 20. Dez";
// in full for the ear: "Sunday, December 20".
QString BirthdayDayText(roster::DaySerial day, const roster::FormatSettings& formats, bool inFull);

// "Birthday today, turns 40", "Birthday tomorrow", "Birthday on Sun Dec 20,
// turns 40"; the age only where the year is known.
QString BirthdayNews(const roster::TBirthdayDue& due, const roster::FormatSettings& formats, bool inFull);
