/*
 * Converts between the time dialog's fields and a Julian day at a longitude: the half-second shift
 * and flooring keep whole minutes on the way out, and seconds are zero on the way back.
 */
#include "LocalTimeFields.h"

#include <cmath>

#include "JulianDay.h"

namespace {
constexpr double kHalfSecondInDays = 0.5 / 86400.0;
}

LocalTimeFields LocalTimeFieldsFromJulianDay(double julianDay, double longitude) {
    const CalendarTime calendar = JulianDayToCalendar(julianDay + kHalfSecondInDays, longitude);
    LocalTimeFields fields;
    fields.year = calendar.year;
    fields.month = calendar.month;
    fields.day = calendar.day;
    const double hour = std::floor(calendar.hour);
    fields.hour = static_cast<int>(hour);
    // The minute is the floored fraction of the hour, so calendar.hour 10.75 gives hour 10 and
    // minute floor(0.75 × 60) = 45; seconds are dropped, not rounded.
    fields.minute = static_cast<int>(std::floor((calendar.hour - hour) * 60.0));
    return fields;
}

double JulianDayFromLocalTimeFields(const LocalTimeFields& fields, double longitude) {
    // Minutes become a fraction of the hour: 10:30 is passed on as 10.5 hours.
    return CalendarToJulianDay(fields.year, fields.month, fields.day, fields.hour + fields.minute / 60.0, longitude);
}
