#include <gtest/gtest.h>

#include "JulianDay.h"

namespace {
std::string Text(const LocalClockTime& f) {
    return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
           std::to_string(f.hours) + ":" + std::to_string(f.minutes);
}
}  // namespace

TEST(LocalClockMinute, FromTheSceneTimeToTheMinute) {
    struct Case {
        double julianDay, longitude;
        LocalClockTime expected;
    } cases[] = {
        // The default scene time, stored a hair below 01:00 UT, reads 10:00 in zone 9.
        {2455013.5416666665, 139.46, {2009, 7, 1, 10, 0}},
        {2455013.5416666665, 127.41, {2009, 7, 1, 9, 0}},   // zone 8
        {2455013.5416666665, -74, {2009, 6, 30, 20, 0}},    // zone -5: the evening before
        {2451545.0 + 90.5 / 86400, 0, {2000, 1, 1, 12, 1}}, // seconds are dropped
        {2451545.0 + 119.4 / 86400, 0, {2000, 1, 1, 12, 1}},
        {2451545.0 + 119.6 / 86400, 0, {2000, 1, 1, 12, 2}}, // half a second carries, as on the status line
        {2451544.5 - 0.4 / 86400, 0, {2000, 1, 1, 0, 0}},    // and carries into the next day
    };
    for (const Case& c : cases) {
        const LocalClockTime fields = ToLocalClockMinute(c.julianDay, c.longitude);
        EXPECT_EQ(fields, c.expected) << c.julianDay << " at " << c.longitude << ": " << Text(fields);
    }
}

TEST(LocalClockMinute, BackToTheJulianDayOfTheLongitudeZone) {
    EXPECT_NEAR(JulianDayFromLocalClockTime({2009, 7, 1, 10, 0}, 139.46), 2455013.5416666665, 1e-9);
    EXPECT_NEAR(JulianDayFromLocalClockTime({2009, 7, 1, 10, 30}, 139.46), 2455013.5416666665 + 1.0 / 48, 1e-9);
    EXPECT_NEAR(JulianDayFromLocalClockTime({2000, 1, 1, 7, 0}, -74), 2451545.0, 1e-9);
    // Every minute of a day survives the way there and back, in zones east and west.
    for (double longitude : {139.41, -74.0, 0.0}) {
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            const LocalClockTime fields{2024, 2, 29, minute / 60, minute % 60};
            const double julianDay = JulianDayFromLocalClockTime(fields, longitude);
            EXPECT_EQ(ToLocalClockMinute(julianDay, longitude), fields) << Text(fields) << " " << longitude;
        }
    }
}
