#include "forms/BirthdayText.h"

#include "roster/DateText.h"

#include <QCoreApplication>

#include <cmath>

QString BirthdayDayText(roster::DaySerial day, const roster::FormatSettings& formats, bool inFull)
{
    const auto days = static_cast<std::int64_t>(std::floor(day));
    const roster::CivilDate date = roster::CivilFromDays(days);
    const auto names = [inFull](const auto& shortNames, const auto& longNames, int i) {
        return QString::fromStdString(inFull ? longNames[static_cast<std::size_t>(i)]
                                             : shortNames[static_cast<std::size_t>(i)]);
    };
    const QString weekday = names(formats.ShortDayNames, formats.LongDayNames, roster::DayOfWeek(days));
    const QString month = names(formats.ShortMonthNames, formats.LongMonthNames, date.Month - 1);
    const QString number = QString::number(date.Day);
    if (roster::DateOrderOf(formats.ShortDateFormat) == roster::TDateOrder::DayMonthYear) {
        // "20. Dezember" where dates are written 20.12.
        const QString dayNumber = formats.DateSeparator == '.' ? number + u'.' : number;
        return QCoreApplication::translate("Birthday", "%1, %2 %3").arg(weekday, dayNumber, month);
    }
    return QCoreApplication::translate("Birthday", "%1, %2 %3").arg(weekday, month, number);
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
