// Unusable place and clock values of a scene file are replaced, each
// replacement named for the log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneEnvironmentSanitizer.h"
#include "SceneSettings.h"

// Each case sets latitude, longitude and time scale, sanitises them against the fallback and
// counts one log line per replaced value. Out-of-range or NaN places take the fallback's value. A
// time scale beyond ±7200 is clamped to that bound, and a NaN one becomes 0. The bounds 90, -180
// and -7200 pass unchanged.
TEST(SceneEnvironmentSanitizer, ReplacesWhatTheSkyAndTheClockCannotUse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SceneSettings fallback;
    fallback.observerLatitude = 35.4f;
    fallback.observerLongitude = 139.46f;
    struct Case {
        float latitude, longitude, timeScale;
        float wantLatitude, wantLongitude, wantTimeScale;
        std::size_t repairs;
    };
    const Case cases[] = {
        {49, 8.4f, 3600, 49, 8.4f, 3600, 0},
        {90, -180, -7200, 90, -180, -7200, 0},
        {95, 8.4f, 1, 35.4f, 8.4f, 1, 1},
        {nan, nan, nan, 35.4f, 139.46f, 0, 3},
        {-90.5f, 181, 1e9f, 35.4f, 139.46f, 7200, 3},
        {0, 0, -1e9f, 0, 0, -7200, 1},
        {0, 0, std::numeric_limits<float>::infinity(), 0, 0, 7200, 1},
    };
    for (const Case& c : cases) {
        SceneSettings s;
        s.observerLatitude = c.latitude;
        s.observerLongitude = c.longitude;
        s.timeScale = c.timeScale;
        const std::vector<std::string> repairs = SanitiseSceneEnvironment(s, fallback);
        EXPECT_EQ(repairs.size(), c.repairs) << c.latitude << " " << c.longitude << " " << c.timeScale;
        EXPECT_EQ(s.observerLatitude, c.wantLatitude);
        EXPECT_EQ(s.observerLongitude, c.wantLongitude);
        EXPECT_EQ(s.timeScale, c.wantTimeScale);
    }
    // With two bad values, the log lines come latitude first, then time scale, and 1e9 prints as
    // "1e+09".
    SceneSettings s;
    s.observerLatitude = 95;
    s.timeScale = 1e9f;
    const std::vector<std::string> repairs = SanitiseSceneEnvironment(s, fallback);
    ASSERT_EQ(repairs.size(), 2u);
    EXPECT_EQ(repairs[0], "observer latitude 95 replaced by 35.4");
    EXPECT_EQ(repairs[1], "time scale 1e+09 replaced by 7200");
    // Only the NaN scene time is replaced on this second pass, since the latitude and time scale
    // were already repaired.
    s.time = std::nan("");
    EXPECT_EQ(SanitiseSceneEnvironment(s, fallback).size(), 1u);
    EXPECT_EQ(s.time, fallback.time);
}
