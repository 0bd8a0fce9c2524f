// The program's own sun against published positions. The theory keeps the
// geometric position (no nutation or aberration) and takes the scene's
// universal time as the dynamical one; both stay well inside 0.05 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "ComputedSun.h"
#include "JulianDay.h"

namespace {
double Hours(int h, int m, double s) { return h + m / 60.0 + s / 3600.0; }

// Julian day of a universal time (the zone of longitude 0 is 0).
double Ut(int year, int month, int day, double hour) { return CalendarToJulianDay(year, month, day, hour, 0.0); }

TEST(ComputedSun, EquatorialPositionMatchesTheAlmanac) {
    struct Case {
        const char* what;
        double julianDay;
        double rightAscension, declination;  // degrees, apparent, as published
    };
    const Case cases[] = {
        // 1992 October 13, 0h: RA 13h13m31.4s, Dec -7 deg 47' 01".
        {"1992-10-13", 2448908.5, 15 * Hours(13, 13, 31.4), -(7 + 47 / 60.0 + 1 / 3600.0)},
        // The March equinox of 2024 (20 March, 03:06 UT): RA 0, Dec 0.
        {"equinox 2024", Ut(2024, 3, 20, Hours(3, 6, 0)), 360.0, 0.0},
        // The June solstice of 2024 (20 June, 20:51 UT): RA 6h, Dec = obliquity 23.4362.
        {"solstice 2024", Ut(2024, 6, 20, Hours(20, 51, 0)), 90.0, 23.4362},
    };
    for (const Case& c : cases) {
        const ComputedSun sun = ComputeSun(c.julianDay, 0, 0);
        double dRa = sun.rightAscension - c.rightAscension;
        dRa -= 360.0 * std::round(dRa / 360.0);
        // Right ascension along the sky: scaled by cos(declination).
        EXPECT_NEAR(dRa * std::cos(c.declination * M_PI / 180), 0.0, 0.05) << c.what;
        EXPECT_NEAR(sun.declination, c.declination, 0.05) << c.what;
    }
}

// 1987 April 10, 0h UT: mean sidereal time at Greenwich 13h10m46.3668s; six
// hours later it is 6 x 1.00273790935 sidereal hours on. The hour angle of the
// sun at longitude 0 is that time less its right ascension (taken near 90
// degrees, where the altitude shows it best).
TEST(ComputedSun, SiderealTimeMatchesTheAlmanac) {
    const double jd = 2446895.5 + 0.25;
    const ComputedSun sun = ComputeSun(jd, 0, 0);
    const double lst = 15 * (Hours(13, 10, 46.3668) + 6 * 1.00273790935);
    // With latitude 0 and declination d, the altitude gives cos H.
    const double delta = sun.declination * M_PI / 180;
    const double cosH = std::sin(sun.altitude * M_PI / 180) / std::cos(delta);
    const double expectedH = (lst - sun.rightAscension) * M_PI / 180;
    EXPECT_NEAR(std::acos(cosH), std::acos(std::cos(expectedH)), 0.05 * M_PI / 180);
    // Hour angle 10 h or so after noon: the sun is west, so its azimuth (from
    // south, westward) is positive.
    EXPECT_EQ(std::sin(expectedH) > 0, sun.azimuth > 0);
}

// The greatest altitude of a day is 90 - latitude + declination; at Greenwich
// on the 2024 June solstice 90 - 51.4769 + 23.4385 = 61.9616, reached near
// 12:02 UT, due south (azimuth 0), rising in the east in the morning.
TEST(ComputedSun, TransitAltitudeAndSideOfTheSky) {
    const double latitude = 51.4769, longitude = -0.0005;
    double best = -90, bestHour = 0;
    for (double hour = 10; hour < 14; hour += 10.0 / 3600) {
        const ComputedSun sun = ComputeSun(Ut(2024, 6, 20, hour), latitude, longitude);
        if (sun.altitude > best) best = sun.altitude, bestHour = hour;
    }
    EXPECT_NEAR(best, 61.9616, 0.05);
    EXPECT_NEAR(bestHour, Hours(12, 1, 40), 2.0 / 60);
    EXPECT_NEAR(ComputeSun(Ut(2024, 6, 20, bestHour), latitude, longitude).azimuth, 0.0, 0.5);
    EXPECT_LT(ComputeSun(Ut(2024, 6, 20, 8), latitude, longitude).azimuth, -45);
    EXPECT_GT(ComputeSun(Ut(2024, 6, 20, 16), latitude, longitude).azimuth, 45);
    EXPECT_LT(ComputeSun(Ut(2024, 6, 20, 0), latitude, longitude).altitude, -10) << "midnight";
}
}  // namespace
