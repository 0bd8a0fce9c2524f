// The background panel's sliders: what a stored value shows, and that a value
// set from a slider shows that slider position again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BackgroundSetting.h"
#include "BackgroundSliderMapping.h"

TEST(BackgroundSliderMapping, EverySliderPositionComesBackFromItsStoredValue) {
    for (int position = 0; position <= 100; ++position) {
        EXPECT_EQ(WindSpeedToSlider(SliderToWindSpeed(position)), position) << "wind " << position;
        EXPECT_EQ(FogDensityToSlider(SliderToFogDensity(position)), position) << "fog " << position;
        // The document keeps fog density as a float.
        EXPECT_EQ(FogDensityToSlider(static_cast<float>(SliderToFogDensity(position))), position) << position;
    }
    for (int position = -50; position <= 100; ++position)
        EXPECT_EQ(SunLightValueToSlider(SliderToSunLightValue(position)), position) << "sun light " << position;
}

TEST(BackgroundSliderMapping, StoredValuesShowTheirRoundedImage) {
    struct Case {
        float stored;
        int wind, sunLight;
    };
    const Case cases[] = {
        {160, 80, 100},     // Storm's wind
        {240, 100, 100},    // beyond the slider: its end
        {-0.35f, 0, -35},   // Storm's brightness (slider clamps the wind's negative itself)
        {0.85f, 0, 85},     {0.02f, 0, 2}, {5, 2, 100}, {3, 1, 100},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {1e30f, 100, 100},
    };
    for (const Case& c : cases) {
        if (c.stored >= 0 || std::isnan(c.stored)) {
            EXPECT_EQ(WindSpeedToSlider(c.stored), c.wind) << c.stored;
        }
        EXPECT_EQ(SunLightValueToSlider(c.stored), c.sunLight) << c.stored;
    }
    // The table's rows as the sliders show them.
    const BackgroundSettings table = MakeDefaultBackgroundSettings();
    const BackgroundSetting& storm = FindBackgroundSetting(table, "Storm");
    EXPECT_EQ(WindSpeedToSlider(storm.windSpeed), 80);
    EXPECT_EQ(SunLightValueToSlider(storm.sunLightBrightness), -35);
    EXPECT_EQ(SunLightValueToSlider(storm.sunLightContrast), 2);
}

TEST(BackgroundSliderMapping, FogDensitySpansSevenDecades) {
    EXPECT_DOUBLE_EQ(SliderToFogDensity(0), 1e-7);
    EXPECT_DOUBLE_EQ(SliderToFogDensity(100), 1.0);
    EXPECT_NEAR(SliderToFogDensity(20), std::pow(10.0, -5.6), 1e-12);
    EXPECT_EQ(FogDensityToSlider(1e-5), 29);  // the document's default density
    // Out of the span: clamped first.
    EXPECT_EQ(FogDensityToSlider(5.0), 100);
    EXPECT_EQ(FogDensityToSlider(0.0), 0);
    EXPECT_EQ(FogDensityToSlider(-1.0), 0);
    EXPECT_EQ(FogDensityToSlider(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_DOUBLE_EQ(ClampFogDensity(2.0), 1.0);
    EXPECT_DOUBLE_EQ(ClampFogDensity(1e-9), 1e-7);
    EXPECT_DOUBLE_EQ(ClampFogDensity(0.01), 0.01);
}
