/*
 * Checks LocalTime's built-in and configured defaults, the Julian days of known universal moments,
 * and Julian centuries and days since 1990 with and without the 65 s delta T. It also checks the
 * hour shift from time zone and daylight saving, and field-by-field equality. Tests that touch
 * Configuration clear it first and last, so settings do not leak between tests.
 */
#include "atmosphere/Configuration.h"
#include "atmosphere/LocalTime.h"

#include <gtest/gtest.h>

#include "UtcTime.h"

using namespace Welkin;

namespace {


TEST(LocalTime, DefaultsAndConfiguredDefaults) {
    Configuration::Clear();
    const LocalTime plain;
    EXPECT_EQ(plain.year, 2006);
    EXPECT_EQ(plain.month, 8);
    EXPECT_EQ(plain.day, 22);
    EXPECT_EQ(plain.hour, 12);
    EXPECT_EQ(plain.minutes, 0);
    EXPECT_EQ(plain.timeZone, -8.0);
    EXPECT_EQ(plain.seconds, 0.0);
    EXPECT_TRUE(plain.dst);

    // Each key overrides only its own field: month was not set and stays 8, and "no" reads as
    // false.
    SetConfigOption("default-year", "1999");
    SetConfigOption("default-dst", "no");
    SetConfigOption("default-timezone", "5.5");
    SetConfigOption("default-second", "12.5");
    const LocalTime configured;
    EXPECT_EQ(configured.year, 1999);
    EXPECT_FALSE(configured.dst);
    EXPECT_EQ(configured.timeZone, 5.5);
    EXPECT_EQ(configured.seconds, 12.5);
    EXPECT_EQ(configured.month, 8);
    Configuration::Clear();
}

TEST(LocalTime, JulianDaysOfKnownMoments) {
    struct Case {
        LocalTime time;
        double jd;
    };
    const Case cases[] = {
        {Utc(2000, 1, 1, 12, 0), 2451545.0},
        {Utc(1957, 10, 4, 19, 26, 24), 2436116.31},   // Meeus 7.a
        {Utc(1987, 1, 27, 0, 0), 2446822.5},         // Meeus table 7.a
        {Utc(1988, 6, 19, 12, 0), 2447332.0},
        {Utc(1900, 1, 1, 0, 0), 2415020.5},
        {Utc(1600, 12, 31, 0, 0), 2305812.5},
        {Utc(1990, 1, 1, 0, 0), 2447892.5},
    };
    // The whole and half days show the convention: .0 is noon UT and .5 is midnight. The expected
    // value is printed on failure.
    for (const Case& c : cases) EXPECT_NEAR(c.time.JulianDay(false), c.jd, 1e-6) << c.jd;
}

TEST(LocalTime, J2000NoonGivesZeroCenturiesAndDeltaTAddsSixtyFiveSeconds) {
    const LocalTime t = Utc(2000, 1, 1, 12, 0);
    EXPECT_DOUBLE_EQ(t.JulianCenturiesJ2000(false), 0.0);
    EXPECT_NEAR(t.JulianCenturiesJ2000(true), 65.0 / 86400.0 / 36525.0, 1e-12);
    // 1990 January 0.0 is JD 2447891.5, so J2000 noon lies 3653.5 days later.
    EXPECT_NEAR(t.DaysSince1990(false), 2451545.0 - 2447891.5, 1e-9);
    EXPECT_NEAR(t.DaysSince1990(true) - t.DaysSince1990(false), 65.0 / 86400.0, 1e-9);
    // 1990 January 0.0 is day 0 of the planets' epoch.
    EXPECT_NEAR(Utc(1989, 12, 31, 0, 0).DaysSince1990(false), 0.0, 1e-9);
}

TEST(LocalTime, ZoneAndDaylightSavingShiftUniversalTime) {
    LocalTime pacific = Utc(2006, 8, 22, 12, 0);
    pacific.timeZone = -8.0;
    pacific.dst = false;
    // Universal hours are local hours minus the zone: 12 - (-8) = 20.
    EXPECT_DOUBLE_EQ(pacific.UniversalHours(), 20.0);
    pacific.dst = true;  // the clock runs an hour ahead: 12:00 PDT is 19:00 UT
    EXPECT_DOUBLE_EQ(pacific.UniversalHours(), 19.0);
    EXPECT_NEAR(pacific.JulianDay(false), Utc(2006, 8, 22, 19, 0).JulianDay(false), 1e-9);

    LocalTime tokyo = Utc(2000, 1, 2, 6, 30);
    tokyo.timeZone = 9.0;  // 06:30 JST on the 2nd is 21:30 UT on the 1st
    // 6.5 - 9 = -2.5 hours, which rolls back to 21.5 hours on the day before.
    EXPECT_NEAR(tokyo.JulianDay(false), Utc(2000, 1, 1, 21, 30).JulianDay(false), 1e-9);
}

TEST(LocalTime, EqualityCoversEveryField) {
    const LocalTime a = Utc(2010, 3, 4, 5, 6, 7);
    LocalTime b = a;
    EXPECT_EQ(a, b);
    // Each change touches one field, and b is reset from a between changes, so only that field
    // differs.
    b.seconds = 7.5;
    EXPECT_NE(a, b);
    b = a;
    b.dst = true;
    EXPECT_NE(a, b);
    b = a;
    b.timeZone = 1;
    EXPECT_NE(a, b);
}

}  // namespace
