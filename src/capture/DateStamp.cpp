/*
 * Builds the main window's caption by hand from a moment: weekday and month come from the two
 * tables, the day gets its English suffix, the hour is put on a 12-hour dial, and the program
 * title and a gap go in front; runningCopyCaptions gives that caption for now and for a minute
 * earlier.
 */
#include "DateStamp.h"

namespace rovan {

// QDate::dayOfWeek gives 1 for Monday to 7 for Sunday, so the table starts at Sunday and is
// indexed with % 7: Sunday is 7 % 7 = 0.
static const char *const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only 1, 21 and 31 take "st", so 11, 12 and 13 fall to "th": 22 gives "nd", 12 gives "th".
static QString daySuffix(int day)
{
    switch (day) {
    case 1:
    case 21:
    case 31: return QStringLiteral("st");
    case 2:
    case 22: return QStringLiteral("nd");
    case 3:
    case 23: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

// Hours 13 to 23 lose 12 (15 gives "3") and hours 1 to 12 stay, so noon reads "12".
static QString dialHour(int hour)
{
    if (hour == 0)
        return QStringLiteral("00");
    return QString::number(hour > 12 ? hour - 12 : hour);
}

QString dateStamp(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The year is cut to two padded digits (2004 gives "04") and the minute is padded to two (7
    // gives "07").
    return QStringLiteral("%1  %2%3 %4 %5   %6:%7")
        .arg(QLatin1String(kWeekdays[date.dayOfWeek() % 7]))
        .arg(date.day())
        .arg(daySuffix(date.day()))
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(dialHour(time.hour()))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString mainCaption(const QDateTime &moment)
{
    return QLatin1String(kProgramTitle) + QString(kCaptionGap, QLatin1Char(' ')) + dateStamp(moment);
}

QStringList runningCopyCaptions(const QDateTime &now)
{
    return {mainCaption(now), mainCaption(now.addSecs(-60))};
}

} // namespace rovan
