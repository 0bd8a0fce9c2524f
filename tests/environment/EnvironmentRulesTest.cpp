// The decisions of the per-frame environment update: night, the switching of
// the lights by shadow mode, the colours of the sun light and its placement.
#include <gtest/gtest.h>

#include <cmath>

#include "EnvironmentRules.h"
#include "JulianDay.h"

namespace {
constexpr double kLongitude = 139.46;

double Local(int h, int m, double s) { return CalendarToJulianDay(2009, 7, 1, h + m / 60.0 + s / 3600.0, kLongitude); }

TEST(EnvironmentRules, NightFlagRoundsToTheHalfSecond) {
    struct Case {
        double julianDay;
        bool autoSwitching, night;
    };
    const Case cases[] = {
        {Local(5, 59, 59.6), true, false},  // counts as six o'clock
        {Local(5, 59, 59.0), true, true},
        {Local(12, 0, 0), true, false},
        {Local(17, 59, 59.0), true, false},
        {Local(18, 0, 0), true, true},
        {Local(0, 0, 0), true, true},
        {Local(12, 0, 0), false, true},  // without automatic switching it is always night
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNight(c.autoSwitching, c.julianDay, kLongitude), c.night)
            << std::fixed << c.julianDay << " auto " << c.autoSwitching;
}

TEST(EnvironmentRules, SwitchingTableByShadowMode) {
    using V = LightVisibility;
    struct Case {
        int mode;
        bool night, full;
        int shaderLevel;
        V main, head, others;
        bool selfLit, white;
    };
    const Case cases[] = {
        {0, true, true, 300, V::Show, V::Hide, V::Show, true, true},
        {0, false, true, 400, V::Show, V::Hide, V::Hide, true, false},
        {1, true, true, 300, V::Show, V::Hide, V::Show, true, true},
        {1, true, false, 400, V::Show, V::Hide, V::Keep, true, true},  // simple rendering: lamps left alone
        {1, true, true, 220, V::Show, V::Hide, V::Keep, true, true},   // weak card: lamps left alone
        {2, true, true, 400, V::Hide, V::Show, V::Hide, true, false},
        {4, false, true, 400, V::Hide, V::Show, V::Hide, true, false},
        {3, true, true, 400, V::Hide, V::Hide, V::Hide, true, false},
        {5, true, true, 400, V::Keep, V::Keep, V::Keep, false, false},
        {-1, true, true, 400, V::Keep, V::Keep, V::Keep, false, false},
    };
    for (const Case& c : cases) {
        const LightSwitching s = SwitchLights(c.mode, c.night, c.full, c.shaderLevel);
        EXPECT_EQ(s.mainLight, c.main) << "mode " << c.mode;
        EXPECT_EQ(s.headLight, c.head) << "mode " << c.mode;
        EXPECT_EQ(s.otherLights, c.others) << "mode " << c.mode << " night " << c.night;
        EXPECT_EQ(s.selfIllumination, c.selfLit) << "mode " << c.mode;
        EXPECT_EQ(s.selfIlluminationWhite, c.white) << "mode " << c.mode;
    }
}

TEST(EnvironmentRules, HueSaturationBrightnessRoundTripAndClamp) {
    const EnvColour colours[] = {{1, 0.5, 0.25}, {0.2, 0.8, 0.4}, {0.3, 0.1, 0.9}, {0.5, 0.5, 0.5}, {0, 0, 0}};
    for (const EnvColour& c : colours) {
        double h, s, v;
        RgbToHsb(c, h, s, v);
        const EnvColour back = HsbToRgb(h, s, v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c[i], 1e-12);
    }
    // The hue wraps, saturation and brightness clamp.
    const EnvColour red = HsbToRgb(1.0, 2.0, 100.0);
    EXPECT_DOUBLE_EQ(red[0], 1.0);
    EXPECT_DOUBLE_EQ(red[1], 0.0);
    EXPECT_DOUBLE_EQ(red[2], 0.0);
}

TEST(EnvironmentRules, ComputedSunColoursOfTheTextureRow) {
    // A high sun with brightness 0.3 and contrast 0.7: white light 1.7, ambient 0.45.
    const SunLightColours high = ComputedSunColours(0.8, 0.3, 0.7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(high.diffuse[i], 1.7, 1e-9);
        EXPECT_NEAR(high.ambient[i], 0.45, 1e-9);
    }
    // A low sun turns orange: red stays, blue drops most.
    const SunLightColours low = ComputedSunColours(0.05, 0.3, 0.7);
    EXPECT_NEAR(low.diffuse[0], 1.7, 1e-9);
    EXPECT_LT(low.diffuse[2], low.diffuse[1]);
    EXPECT_LT(low.diffuse[1], low.diffuse[0]);
    EXPECT_LT(low.diffuse[2], 0.5);
}

TEST(EnvironmentRules, SimulatedSunColours) {
    // Day: a grey light keeps its value; diffuse 2 L c + b, ambient (1 - c) L + b.
    const SunLightColours day = SimulatedSunColours({0.5, 0.5, 0.5}, 0.5, 0.2, 0.85);
    EXPECT_NEAR(day.diffuse[0], 2 * 0.5 * 0.85 + 0.2, 1e-9);
    EXPECT_NEAR(day.ambient[0], 0.15 * 0.5 + 0.2, 1e-9);
    // Saturation is halved: a pure red light becomes (1, 0.5, 0.5).
    const SunLightColours red = SimulatedSunColours({1, 0, 0}, 0.5, 0, 0.5);
    EXPECT_NEAR(red.diffuse[0], 1.0, 1e-9);
    EXPECT_NEAR(red.diffuse[1], 0.5, 1e-9);
    // Night: the light is doubled; the direct part takes a tenth of it, the
    // ambient part is clamped to 1.
    const SunLightColours night = SimulatedSunColours({0.4, 0.4, 0.4}, -0.2, 0, 0.5);
    EXPECT_NEAR(night.diffuse[0], 2 * 0.08 * 0.5, 1e-9);
    EXPECT_NEAR(night.ambient[0], 0.5 * 0.8, 1e-9);
    const SunLightColours bright = SimulatedSunColours({0.8, 0.8, 0.8}, -0.2, 0, 0.5);
    EXPECT_NEAR(bright.ambient[0], 0.5, 1e-9);
}

TEST(EnvironmentRules, ComputedSunDirection) {
    // Due south (azimuth 0) at 30 degrees, sky not turned: the half turn puts
    // south on +z.
    const EnvVector south = ComputedSunDirection(0, 30, 0);
    EXPECT_NEAR(south[0], 0, 1e-12);
    EXPECT_NEAR(south[1], 0.5, 1e-12);
    EXPECT_NEAR(south[2], std::sqrt(3.0) / 2, 1e-12);
    // West (azimuth 90) lies a quarter turn from south; turning the sky by a
    // quarter turn brings it back.
    const EnvVector west = ComputedSunDirection(90, 30, 0);
    EXPECT_NEAR(std::abs(west[0]), std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(west[2], 0, 1e-12);
    const EnvVector turned = ComputedSunDirection(90, 30, M_PI / 2);
    EXPECT_NEAR(turned[0], south[0], 1e-12);
    EXPECT_NEAR(turned[2], south[2], 1e-12);
}

TEST(EnvironmentRules, SunLightPlacementAndTheMovedFlag) {
    const SunLightPlacement p = PlaceSunLight({0, 0.6, 0.8}, {10, 0, 0}, 100);
    EXPECT_FLOAT_EQ(p.position[0], 10);
    EXPECT_FLOAT_EQ(p.position[1], 120);
    EXPECT_FLOAT_EQ(p.position[2], 160);
    EXPECT_FLOAT_EQ(p.direction[1], -0.6f);
    EXPECT_FLOAT_EQ(p.direction[2], -0.8f);

    EXPECT_FALSE(SunLightMoved(p, p.position, p.direction)) << "nothing changed";
    EXPECT_TRUE(SunLightMoved(p, {10, 120, 159}, p.direction));
    EXPECT_TRUE(SunLightMoved(p, p.position, {0, -0.6f, -0.7f}));
    // A sun at the zenith keeps the last direction.
    const SunLightPlacement zenith = PlaceSunLight({0, 1, 0}, {0, 0, 0}, 100);
    EXPECT_FALSE(SunLightMoved(zenith, {1, 2, 3}, {0, -0.6f, -0.8f}));
    // A sun of a broken time (NaN) never reaches the light.
    const SunLightPlacement broken = PlaceSunLight({NAN, NAN, NAN}, {0, 0, 0}, 100);
    EXPECT_FALSE(SunLightMoved(broken, {1, 2, 3}, {0, -0.6f, -0.8f}));
}

TEST(EnvironmentRules, SceneClock) {
    EXPECT_EQ(AdvanceSceneTime(2455000.25, 0, 10), 2455000.25) << "time scale 0 stands still";
    EXPECT_NEAR(AdvanceSceneTime(2455000.25, 3600, 1), 2455000.25 + 1.0 / 24, 1e-9) << "an hour per second";
    EXPECT_NEAR(AdvanceSceneTime(2455000.25, 1, 86400), 2455001.25, 1e-9);
}
}  // namespace
