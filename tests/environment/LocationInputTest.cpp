/*
 * Checks that latitude and longitude typed as text are accepted only as plain decimal degrees
 * within range. Also checks that degrees are written back with two decimals and a point, whatever
 * the process locale.
 */
#include <gtest/gtest.h>

#include "CommaLocale.h"
#include "LocationInput.h"

TEST(LocationInput, AcceptsDecimalDegreesInRange) {
    struct Case {
        const char* latitude;
        const char* longitude;
        bool valid;
        double lat, lon;
    } cases[] = {
        {"35.41", "139.41", true, 35.41, 139.41},
        {"90.00", "180", true, 90, 180},
        {"-90", "-180.00", true, -90, -180},
        {" 12.5 ", "\t-3", true, 12.5, -3},
        {"90.01", "0", false, 0, 0},
        {"-90.01", "0", false, 0, 0},
        {"0", "180.01", false, 0, 0},
        {"0", "-180.5", false, 0, 0},
        {"", "139", false, 0, 0},
        {"35.41N", "139", false, 0, 0},
        {"35,41", "139", false, 0, 0},
        {"nan", "139", false, 0, 0},
        {"35", "inf", false, 0, 0},
        {"abc", "def", false, 0, 0},
    };
    // Bounds are inclusive, so ±90 and ±180 pass and blanks around the number are allowed;
    // trailing letters, a decimal comma, nan and inf are refused.
    for (const Case& c : cases) {
        const std::optional<GeoLocation> location = ParseLocation(c.latitude, c.longitude);
        ASSERT_EQ(location.has_value(), c.valid) << c.latitude << " / " << c.longitude;
        if (!location) continue;
        EXPECT_DOUBLE_EQ(location->latitude, c.lat);
        EXPECT_DOUBLE_EQ(location->longitude, c.lon);
    }
}

TEST(LocationInput, TwoDecimalsWithAPointInEveryLocale) {
    EXPECT_EQ(FormatLocationDegrees(35.41f), "35.41");
    EXPECT_EQ(FormatLocationDegrees(139.459), "139.46");
    EXPECT_EQ(FormatLocationDegrees(-74), "-74.00");
    // Switches to a decimal-comma locale for the rest of the test; both formatting and parsing
    // must still use a point.
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma on this system";
    EXPECT_EQ(FormatLocationDegrees(35.41), "35.41");
    ASSERT_TRUE(ParseLocation("35.41", "139.41").has_value());
}
