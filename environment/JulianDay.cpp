/*
 * Converts between scene time, which is a Julian day in universal time, and local calendar and
 * clock time at the observer's longitude. CalendarToJulianDay and JulianDayToCalendar are the two
 * directions, and each shifts by LongitudeTimeZone hours. The two clock readers both build on
 * JulianDayToCalendar and differ only in where the half second of rounding is added.
 * JulianDayFromLocalClockTime goes back through CalendarToJulianDay.
 */
#include "JulianDay.h"

#include <cmath>

int LongitudeTimeZone(double longitude) {
    // Rounds half away from zero: -97.5° gives floor(6.5 + 0.5) = 7, so the zone is -7, while 7.4°
    // gives floor(0.99) = 0.
    const double hours = std::floor(std::fabs(longitude) / 15.0 + 0.5);
    return static_cast<int>(longitude < 0 ? -hours : hours);
}

double CalendarToJulianDay(int year, int month, int day, double hour, double longitude) {
    // January and February count as months 13 and 14 of the previous year.
    double y = year;
    double m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const double zone = LongitudeTimeZone(longitude);
    // Worked case: 2000-01-01 12:00 at longitude 0 becomes y = 1999, m = 13, so 730134 + 336 + 1 +
    // 0.5 + 1721086.5 = 2451558; the Gregorian step adds 4 - 19 + 2 = -13, giving 2451545.
    double j = std::floor(365.25 * y) + std::floor(30.59 * (m - 2)) + day + hour / 24.0 - zone / 24.0 + 1721086.5;
    if (j > 2299150) j += std::floor(y / 400) - std::floor(y / 100) + 2;  // Gregorian calendar
    return j;
}

CalendarTime JulianDayToCalendar(double julianDay, double longitude) {
    // Adding the zone turns universal time into local time, and the half day moves the day
    // boundary from noon, where Julian days begin, to midnight.
    const double shifted = julianDay + LongitudeTimeZone(longitude) / 24.0 + 0.5;
    const double z = std::floor(shifted);
    const double f = shifted - z;
    double a = z;
    if (z >= 2299161) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);

    CalendarTime time;
    time.day = static_cast<int>(std::floor(b - d - std::floor(30.6001 * e) + f));
    time.hour = 24.0 * f;
    time.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    time.year = static_cast<int>(time.month > 2 ? c - 4716 : c - 4715);
    return time;
}

LocalClockTime ToLocalClockTime(double julianDay, double longitude) {
    const CalendarTime calendar = JulianDayToCalendar(julianDay, longitude);
    // A 1/7200 hour is half a second, added after the date is fixed, so the date never carries and
    // the hours can come out as 24.
    const double hour = calendar.hour + 1.0 / 7200.0;
    LocalClockTime clock;
    clock.year = calendar.year;
    clock.month = calendar.month;
    clock.day = calendar.day;
    clock.hours = static_cast<int>(hour);
    clock.minutes = static_cast<int>((hour - clock.hours) * 60.0);
    return clock;
}

LocalClockTime ToLocalClockMinute(double julianDay, double longitude) {
    constexpr double kHalfSecondInDays = 0.5 / 86400.0;
    // Adding the half second to the day itself lets it carry through the hour and the date before
    // they are read.
    const CalendarTime calendar = JulianDayToCalendar(julianDay + kHalfSecondInDays, longitude);
    LocalClockTime clock;
    clock.year = calendar.year;
    clock.month = calendar.month;
    clock.day = calendar.day;
    const double hour = std::floor(calendar.hour);
    clock.hours = static_cast<int>(hour);
    clock.minutes = static_cast<int>(std::floor((calendar.hour - hour) * 60.0));
    return clock;
}

double JulianDayFromLocalClockTime(const LocalClockTime& clock, double longitude) {
    return CalendarToJulianDay(clock.year, clock.month, clock.day, clock.hours + clock.minutes / 60.0, longitude);
}
