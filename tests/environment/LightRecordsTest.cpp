// Light records made safe for the engine, and the numbers of the light panel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LightPanelRules.h"
#include "SceneLightSanitizer.h"

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979323846f;

// A spot light that needs no repair, as the last check of the sanitiser test confirms; each case
// breaks one field of a fresh copy.
SceneLight SoundSpot() {
    SceneLight light;
    light.name = "Desk lamp";
    light.type = kSpotLight;
    light.range = 3;
    light.attenuationConstant = 1;
    light.spotInner = 0.5f;
    light.spotOuter = 1.0f;
    return light;
}
}  // namespace

TEST(SceneLightSanitizer, RepairsBrokenRecordsAndNamesEachRepair) {
    struct Case {
        const char* name;
        void (*breakIt)(SceneLight&);
        bool (*sane)(const SceneLight&);
    };
    // A range that is zero, negative or NaN takes the fallback passed as the second argument, 50
    // here; a cone wider than pi radians is cut to pi, an inner cone wider than the outer one is
    // set equal to it, and a zero direction becomes straight down.
    const Case cases[] = {
        {"zero range", [](SceneLight& l) { l.range = 0; }, [](const SceneLight& l) { return l.range == 50; }},
        {"negative range", [](SceneLight& l) { l.range = -4; }, [](const SceneLight& l) { return l.range == 50; }},
        {"NaN range", [](SceneLight& l) { l.range = kNaN; }, [](const SceneLight& l) { return l.range == 50; }},
        {"NaN colour", [](SceneLight& l) { l.diffuse.g = kNaN; },
         [](const SceneLight& l) { return l.diffuse.g == 1 && l.diffuse.r == 1; }},
        {"infinite specular", [](SceneLight& l) { l.specular.b = INFINITY; },
         [](const SceneLight& l) { return std::isfinite(l.specular.b); }},
        {"NaN intensity", [](SceneLight& l) { l.intensity = kNaN; },
         [](const SceneLight& l) { return l.intensity == 1; }},
        {"cone of zero", [](SceneLight& l) { l.spotInner = l.spotOuter = 0; },
         [](const SceneLight& l) { return l.spotOuter > 0 && l.spotInner > 0 && l.spotInner <= l.spotOuter; }},
        {"cone over 180°", [](SceneLight& l) { l.spotOuter = 4; },
         [](const SceneLight& l) { return std::fabs(l.spotOuter - kPi) < 1e-6f; }},
        {"inner wider than outer", [](SceneLight& l) { l.spotInner = 2; },
         [](const SceneLight& l) { return l.spotInner == l.spotOuter; }},
        {"zero direction", [](SceneLight& l) { l.direction = {0, 0, 0}; },
         [](const SceneLight& l) { return l.direction == Vector3f{0, -1, 0}; }},
        {"no attenuation at all", [](SceneLight& l) { l.attenuationConstant = 0; },
         [](const SceneLight& l) { return l.attenuationConstant == 1; }},
        {"unknown light type", [](SceneLight& l) { l.type = 3; },
         [](const SceneLight& l) { return l.type == 3 && !l.on && !l.defaultOn; }},
    };
    for (const Case& c : cases) {
        SceneLight light = SoundSpot();
        c.breakIt(light);
        const std::vector<std::string> repairs = SanitiseSceneLight(light, 50);
        // The returned list must name at least one repair for each broken record, and it stays
        // empty for the sound one.
        EXPECT_FALSE(repairs.empty()) << c.name;
        EXPECT_TRUE(c.sane(light)) << c.name;
    }
    SceneLight sound = SoundSpot();
    EXPECT_TRUE(SanitiseSceneLight(sound, 50).empty());
}

TEST(LightPanelRules, SliderAndColourNumbers) {
    EXPECT_EQ(SliderFromIntensity(1), 67);
    EXPECT_EQ(SliderFromIntensity(0), 0);
    EXPECT_EQ(SliderFromIntensity(kNaN), 0);
    // Slider 200 maps to an intensity just above 3, and 137 goes to an intensity and back
    // unchanged.
    EXPECT_NEAR(IntensityFromSlider(200), 3.0000300003f, 1e-6);
    EXPECT_GT(IntensityFromSlider(200), 3.0f);
    EXPECT_EQ(SliderFromIntensity(IntensityFromSlider(137)), 137);

    // Values outside 0 to 1 wrap rather than clamp, as the expected 254 for 2 and 230 for -0.1
    // show; NaN gives 0.
    EXPECT_EQ(ColourByte(1), 255);
    EXPECT_EQ(ColourByte(0.5f), 127);
    EXPECT_EQ(ColourByte(2), 254);  // 510 mod 256
    EXPECT_EQ(ColourByte(-0.1f), 230);
    EXPECT_EQ(ColourByte(kNaN), 0);
}

TEST(LightPanelRules, GizmoSphereHasRingsThenMeridiansAroundTheLight) {
    const Vector3f centre{1, 2, 3};
    const std::vector<GizmoSegment> segments = GizmoSphereSegments(centre);
    // Every end point lies 0.1 from the centre, and the rings come first, since the first meridian
    // starts at index 60.
    ASSERT_EQ(segments.size(), 132u);
    for (const GizmoSegment& s : segments)
        for (const Vector3f& p : {s.from, s.to})
            EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2, p.z - 3), 0.1, 1e-6);
    // The first ring lies at latitude 30°: y = 0.1 cos 30°.
    EXPECT_NEAR(segments[0].from.y - 2, 0.1 * std::cos(kPi / 6), 1e-6);
    // Meridians run from the north pole (y + 0.1) to the south pole.
    EXPECT_NEAR(segments[60].from.y - 2, 0.1, 1e-6);
    // The meridian that starts at the north pole at index 60 reaches the south pole at index 65,
    // six segments from pole to pole.
    EXPECT_NEAR(segments[65].to.y - 2, -0.1, 1e-6);
}
