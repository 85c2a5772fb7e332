#include "forms/BirthdayText.h"

#include "roster/DateText.h"

#include <QCoreApplication>

#include <cmath>

QString MonthDayText(int month, int day, const roster::FormatSettings& formats, bool inFull)
{
    const auto i = static_cast<std::size_t>(month - 1);
    const QString monthName = QString::fromStdString(inFull ? formats.LongMonthNames[i] : formats.ShortMonthNames[i]);
    const QString number = QString::number(day);
    if (roster::DateOrderOf(formats.ShortDateFormat) == roster::TDateOrder::DayMonthYear)
        // "20. Dezember" where dates are written 20.12.
        return QCoreApplication::translate("Birthday", "%1 %2")
            .arg(formats.DateSeparator == '.' ? number + u'.' : number, monthName);
    return QCoreApplication::translate("Birthday", "%1 %2").arg(monthName, number);
}

QString BirthdayDayText(roster::DaySerial day, const roster::FormatSettings& formats, bool inFull)
{
    const auto days = static_cast<std::int64_t>(std::floor(day));
    const roster::CivilDate date = roster::CivilFromDays(days);
    const auto weekday = static_cast<std::size_t>(roster::DayOfWeek(days));
    return QCoreApplication::translate("Birthday", "%1, %2")
        .arg(QString::fromStdString(inFull ? formats.LongDayNames[weekday] : formats.ShortDayNames[weekday]),
             MonthDayText(date.Month, date.Day, formats, inFull));
}

QString BirthdayNews(const roster::TBirthdayDue& due, const roster::FormatSettings& formats, bool inFull)
{
    if (due.DaysAhead == 0)
        return due.Age ? QCoreApplication::translate("Birthday", "Birthday today, turns %n", nullptr, *due.Age)
                       : QCoreApplication::translate("Birthday", "Birthday today");
    if (due.DaysAhead == 1)
        return due.Age ? QCoreApplication::translate("Birthday", "Birthday tomorrow, turns %n", nullptr, *due.Age)
                       : QCoreApplication::translate("Birthday", "Birthday tomorrow");
    const QString day = BirthdayDayText(due.Day, formats, inFull);
    return due.Age ? QCoreApplication::translate("Birthday", "Birthday on %1, turns %n", nullptr, *due.Age).arg(day)
                   : QCoreApplication::translate("Birthday", "Birthday on %1").arg(day);
}
