/*
 * Turns the configured civil time into universal hours and Julian dates. UniversalHours removes
 * daylight saving and the zone offset, JulianDay adds the calendar date, and the J2000 and 1990
 * counts are derived from JulianDay.
 */
#include "atmosphere/LocalTime.h"

#include "atmosphere/Configuration.h"

#include <cmath>

namespace Welkin {

namespace {
// Terrestrial minus universal time, a fixed 65 s (its value around 2000); the
// change of a few tens of seconds over a century moves the moon by < 0.01 degree.
constexpr double kDeltaTDays = 0.0007523148148;
}  // namespace

LocalTime::LocalTime() {
    Configuration::Get("default-year", year);
    Configuration::Get("default-month", month);
    Configuration::Get("default-day", day);
    Configuration::Get("default-hour", hour);
    Configuration::Get("default-minute", minutes);
    Configuration::Get("default-second", seconds);
    Configuration::Get("default-dst", dst);
    Configuration::Get("default-timezone", timeZone);
}

bool LocalTime::operator==(const LocalTime& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour && minutes == o.minutes &&
           timeZone == o.timeZone && seconds == o.seconds && dst == o.dst;
}

double LocalTime::UniversalHours() const {
    // For example, the defaults (12:00 with daylight saving in zone -8) give 12 - 1 + 8 = 19 h UT.
    double hours = hour + (minutes + seconds / 60.0) / 60.0;
    if (dst) hours -= 1.0;
    return hours - timeZone;
}

double LocalTime::JulianDay(bool deltaT) const {
    const double dayFraction = UniversalHours() / 24.0 + day;
    int y = year, m = month;
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // at the end of the year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    // Gregorian calendar throughout.
    double jd = std::floor(365.25 * y) + std::floor(30.6001 * (m + 1)) + std::floor(y / 400.0) -
                std::floor(y / 100.0) + 1720996.5 + dayFraction;
    if (deltaT) jd += kDeltaTDays;
    return jd;
}

double LocalTime::JulianCenturiesJ2000(bool deltaT) const { return (JulianDay(deltaT) - 2451545.0) / 36525.0; }

double LocalTime::DaysSince1990(bool deltaT) const { return JulianDay(deltaT) - 2447891.5; }

}  // namespace Welkin
