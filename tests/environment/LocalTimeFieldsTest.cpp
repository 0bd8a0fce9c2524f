#include <gtest/gtest.h>

#include "JulianDay.h"
#include "LocalTimeFields.h"

namespace {
std::string Text(const LocalTimeFields& f) {
    return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
           std::to_string(f.hour) + ":" + std::to_string(f.minute);
}
}  // namespace

TEST(LocalTimeFields, FromTheSceneTimeToTheMinute) {
    struct Case {
        double julianDay, longitude;
        LocalTimeFields expected;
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
        const LocalTimeFields fields = LocalTimeFieldsFromJulianDay(c.julianDay, c.longitude);
        EXPECT_EQ(fields, c.expected) << c.julianDay << " at " << c.longitude << ": " << Text(fields);
    }
}

TEST(LocalTimeFields, BackToTheJulianDayOfTheLongitudeZone) {
    EXPECT_NEAR(JulianDayFromLocalTimeFields({2009, 7, 1, 10, 0}, 139.46), 2455013.5416666665, 1e-9);
    EXPECT_NEAR(JulianDayFromLocalTimeFields({2009, 7, 1, 10, 30}, 139.46), 2455013.5416666665 + 1.0 / 48, 1e-9);
    EXPECT_NEAR(JulianDayFromLocalTimeFields({2000, 1, 1, 7, 0}, -74), 2451545.0, 1e-9);
    // Every minute of a day survives the way there and back, in zones east and west.
    for (double longitude : {139.41, -74.0, 0.0}) {
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            const LocalTimeFields fields{2024, 2, 29, minute / 60, minute % 60};
            const double julianDay = JulianDayFromLocalTimeFields(fields, longitude);
            EXPECT_EQ(LocalTimeFieldsFromJulianDay(julianDay, longitude), fields) << Text(fields) << " " << longitude;
        }
    }
}
