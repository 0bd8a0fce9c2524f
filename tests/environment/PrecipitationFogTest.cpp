/*
 * Checks how falling precipitation overrides the scene's fog and how fog that is switched off is
 * drawn. The scene's own fog is kept unless the precipitation density is positive and finite.
 * Otherwise exponential fog with that density and the given colour is returned. FogAsDrawn zeroes
 * the density only when fog is off.
 */
#include "PrecipitationFog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PrecipitationFog, FallingPrecipitationReplacesTheScenesFogUntilItStops) {
    SceneFogChoice own;
    own.mode = SceneFogChoice::kExponentialSquared;
    own.r = 0.9f, own.g = 0.8f, own.b = 0.7f;
    own.density = 0.002f;
    struct Case {
        double density;
        bool precipitation;
    } cases[] = {{0.0, false}, {-1.0, false}, {std::nan(""), false}, {std::numeric_limits<double>::infinity(), false},
                 {0.0286, true}, {1e-6, true}};
    // Zero, negative, NaN and infinite densities all return the scene's fog untouched.
    for (const Case& c : cases) {
        const SceneFogChoice fog = ChoosePrecipitationFog(own, c.density, 0.4, 0.45, 2.0);
        if (!c.precipitation) {
            EXPECT_EQ(fog, own) << c.density;
            continue;
        }
        EXPECT_EQ(fog.mode, SceneFogChoice::kExponential) << "light is lost along the path, not its square";
        EXPECT_FLOAT_EQ(fog.density, float(c.density));
        EXPECT_FLOAT_EQ(fog.r, 0.4f);
        // The blue component was passed as 2.0, so the expected 1.0 shows the clamp.
        EXPECT_FLOAT_EQ(fog.b, 1.0f) << "colours are clamped to the display range";
    }
    SceneFogChoice none;
    EXPECT_EQ(ChoosePrecipitationFog(none, 0.01, 0.5, 0.5, 0.5).mode, SceneFogChoice::kExponential)
        << "rain fogs a scene without fog of its own";
}

TEST(PrecipitationFog, FogThatIsOffIsDrawnWithoutDensity) {
    SceneFogChoice fog;
    fog.mode = SceneFogChoice::kNone;
    fog.density = 1.0f;
    EXPECT_EQ(FogAsDrawn(fog).density, 0.0f) << "a density left over from the slider whitens the scene";
    fog.mode = SceneFogChoice::kExponentialSquared;
    EXPECT_EQ(FogAsDrawn(fog), fog);
    fog.mode = SceneFogChoice::kExponential;
    EXPECT_EQ(FogAsDrawn(fog), fog);
}
