/*
 * Converts date-times to and from a day count held in a double, and names field types for
 * messages. Both conversions work on the date and time of day as they stand and carry no time
 * zone; the way back yields local time.
 */
#include "data/DbTypes.h"

#include <cmath>

namespace korva {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double ToDelphiDateTime(const QDateTime &dt)
{
    // An invalid date-time becomes 0.0, the same number as midnight of the first day.
    if (!dt.isValid())
        return 0.0;
    const qint64 days = kEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction counts forward from the (negative) day, as in Delphi:
    // -1.25 is 29 December 1899, 06:00.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime FromDelphiDateTime(double value)
{
    if (!std::isfinite(value))
        return {};
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    // Rounding can yield a full 86400000 ms, which is no valid QTime; hence the check below.
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    if (ms >= qint64(kMsPerDay)) { // rounding reached the next day
        ms = 0;
        whole += value >= 0 ? 1 : -1;
    }
    const QDate date = kEpoch.addDays(qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Without a default label the compiler can warn about a type not handled; the last return covers
// values outside the enum.
QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftUnknown:
        return QStringLiteral("Unknown");
    case ftString:
        return QStringLiteral("String");
    case ftInteger:
        return QStringLiteral("Integer");
    case ftFloat:
        return QStringLiteral("Float");
    case ftDate:
        return QStringLiteral("Date");
    case ftTime:
        return QStringLiteral("Time");
    case ftDateTime:
        return QStringLiteral("DateTime");
    case ftBoolean:
        return QStringLiteral("Boolean");
    case ftBlob:
        return QStringLiteral("Blob");
    case ftMemo:
        return QStringLiteral("Memo");
    }
    return QStringLiteral("Unknown");
}

} // namespace korva
