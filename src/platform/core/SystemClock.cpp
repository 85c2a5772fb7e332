#include "platform/core/SystemClock.h"

#include "roster/Calendar.h"

#include <QDateTime>

namespace platform {

roster::DaySerial SystemClock::Now() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return roster::EncodeDaySerial(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                   time.second(), time.msec());
}

} // namespace platform
