/*
 * Checks the sky model in two ways. Static formulas of Sky, ToneMapper, ColorSpace and
 * SolarSpectrum are compared with hand-computed values. A Sky built under the shipped
 * configuration is driven through UpdateBodies and read back through its colour, light and
 * luminance getters. The SkyTest fixture loads the configuration before constructing its Sky and
 * clears it after each test, because a Sky reads its options when it is built: the sunset boost
 * test changes options between two constructions and expects different results. Place turns
 * elevations and azimuths into SkyBodies through Direction, so every fixture test states sky
 * positions in degrees.
 */
#include "atmosphere/ColorSpace.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Sky.h"
#include "atmosphere/SolarSpectrum.h"
#include "atmosphere/ToneMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Welkin;

namespace {

// Multiplying a value in degrees by this gives radians.
constexpr double kDeg = M_PI / 180.0;

// Host frame of the viewer: right-handed, y up, north along -z.
Vector3 Direction(double elevationDeg, double azimuthDeg) {
    const double e = elevationDeg * kDeg, a = azimuthDeg * kDeg;
    // Azimuth runs from north toward +x, so (0, 0) gives (0, 0, -1), azimuth 90 gives (1, 0, 0),
    // azimuth 270 gives (-1, 0, 0) and elevation 90 gives (0, 1, 0).
    return {std::sin(a) * std::cos(e), std::sin(e), -std::cos(a) * std::cos(e)};
}

// The sky as the program runs it: with the shipped configuration.
class SkyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here stops the test before a Sky is built without its configuration.
        ASSERT_EQ(Configuration::Load(std::string(TESSARINE_SOURCE_DIR) + "/res/welkin/Welkin.config"),
                  Configuration::kLoaded);
        sky = std::make_unique<Sky>();
    }
    // Clearing stops options changed by one test, such as the sunset boosts, from reaching the
    // next one.
    void TearDown() override { Configuration::Clear(); }

    void Place(double sunElevation, double sunAzimuth = 270.0, double moonElevation = -40.0,
               double moonElongation = M_PI, bool withMoon = false) {
        // By default the sun sits due west (azimuth 270), the moon sits 40 degrees below the
        // eastern horizon at elongation pi, and the moon has no ephemeris, so it gives no light
        // unless withMoon is set.
        SkyBodies b;
        b.sunDirection = Direction(sunElevation, sunAzimuth);
        b.moonDirection = Direction(moonElevation, 90.0);
        b.moonElongation = moonElongation;
        b.moonDistance = 384400.0;
        b.hasEphemeris = withMoon;
        sky->UpdateBodies(b, 0.0);
    }
    std::unique_ptr<Sky> sky;
};

TEST(SkyModel, TwilightTableAndWeight) {
    const double pi = 3.14159265;
    // The expected values divide by the truncated 3.14159265, and a 1e-9 tolerance only accepts a
    // model that divides by that same constant rather than M_PI.
    EXPECT_NEAR(Sky::TwilightLuminance(0.0), 400.0 / pi, 1e-9);
    EXPECT_NEAR(Sky::TwilightLuminance(-1.0), 190.0 / pi, 1e-9);
    EXPECT_NEAR(Sky::TwilightLuminance(-0.5), (400.0 + 190.0) / 2.0 / pi, 1e-9);
    EXPECT_NEAR(Sky::TwilightLuminance(-0.5), 93.9, 0.05);
    // At -6.25 degrees the value interpolates between the -6 entry (0.9) and the -7 entry (0.3),
    // with weights 0.75 and 0.25.
    EXPECT_NEAR(Sky::TwilightLuminance(-6.25), (0.9 * 0.75 + 0.3 * 0.25) / pi, 1e-12);
    EXPECT_NEAR(Sky::TwilightLuminance(-16.0), 0.0018 / pi, 1e-12);
    EXPECT_NEAR(Sky::TwilightLuminance(-16.5), 0.0009 / pi, 1e-12);
    // The table ends at -17 degrees: from there down the luminance is exactly zero.
    EXPECT_EQ(Sky::TwilightLuminance(-17.0), 0.0);
    EXPECT_EQ(Sky::TwilightLuminance(-40.0), 0.0);

    // The weight is zero at and above the horizon, reaches only a quarter at -1 degree, and stays
    // at one from -2 degrees down.
    EXPECT_EQ(Sky::TwilightWeight(0.0), 0.0);
    EXPECT_EQ(Sky::TwilightWeight(3.0), 0.0);
    EXPECT_DOUBLE_EQ(Sky::TwilightWeight(-1.0), 0.25);
    EXPECT_DOUBLE_EQ(Sky::TwilightWeight(-2.0), 1.0);
    EXPECT_DOUBLE_EQ(Sky::TwilightWeight(-7.0), 1.0);
}

TEST(SkyModel, ThresholdBranchesUseNaturalLogarithms) {
    // At ln L = -2.6 and below the cone threshold is constant; the middle formula
    // would take a fractional power of a negative number there.
    EXPECT_NEAR(ToneMapper::ConeThreshold(std::exp(-2.6)), std::exp(-0.72), 1e-6);
    EXPECT_DOUBLE_EQ(ToneMapper::ConeThreshold(std::exp(-2.7)), std::exp(-0.72));
    EXPECT_DOUBLE_EQ(ToneMapper::ConeThreshold(0.0), std::exp(-0.72));
    // High in the range the log threshold is ln L - 1.255, a constant ratio of threshold to
    // luminance.
    EXPECT_DOUBLE_EQ(ToneMapper::ConeThreshold(std::exp(3.0)), std::exp(3.0 - 1.255));
    EXPECT_NEAR(ToneMapper::ConeThreshold(1.0), std::exp(std::pow(0.65, 2.7) - 0.72), 1e-12);
    EXPECT_DOUBLE_EQ(ToneMapper::RodThreshold(std::exp(-4.0)), std::exp(-2.86));
    // At ln L = 0 the rod threshold is already on its upper branch ln L - 0.395; the power formula
    // would give about -0.07 there.
    EXPECT_DOUBLE_EQ(ToneMapper::RodThreshold(1.0), std::exp(-0.395));
    EXPECT_NEAR(ToneMapper::RodThreshold(std::exp(-2.0)), std::exp(std::pow(0.405 * -2.0 + 1.6, 2.18) - 2.86),
                1e-12);

    ToneMapper dark, bright;
    // K is the rod share of vision: darkness gives rods only, and a 5000 cd/m2 adaptation gives
    // cones only.
    dark.Adapt({0, 0, 0}, 1.0);
    bright.Adapt({5000, 5000, 5000}, 1.0);
    EXPECT_DOUBLE_EQ(dark.GetK(), 1.0);  // rods only
    EXPECT_DOUBLE_EQ(bright.GetK(), 0.0);  // cones only
    // Adapted to daylight, a colour of the adaptation luminance maps near display white.
    EXPECT_NEAR(bright.Map({5000, 5000, 5000}).y, 1.0, 0.05);
    // Rod vision has no colour: whatever the stimulus, the result has the fixed
    // bluish-grey proportions 0.3 : 0.3 : 0.4.
    for (const Vector3& stimulus : {Vector3(0.001, 0.001, 0.001), Vector3(0.001, 0.002, 0.0005)}) {
        const Vector3 night = dark.Map(stimulus);
        EXPECT_NEAR(night.x / night.y, 1.0, 1e-12);
        EXPECT_NEAR(night.z / night.y, 4.0 / 3.0, 1e-12);
    }
}

TEST(SkyModel, DisplayRangeLiftsScalesAndAppliesGamma) {
    // With gamma 1, -0.5 becomes 0, 0.5 stays and 1.5 becomes 1.
    Vector3 c = ColorSpace::ToDisplayRange({-0.5, 0.5, 1.5}, 1.0);
    EXPECT_DOUBLE_EQ(c.x, 0.0);
    EXPECT_DOUBLE_EQ(c.y, 0.5);
    EXPECT_DOUBLE_EQ(c.z, 1.0);
    // Gamma 2 takes square roots (0.25 becomes 0.5, 0.5 becomes sqrt 0.5), so the exponent applied
    // is 1/gamma.
    c = ColorSpace::ToDisplayRange({0.25, 0.5, 1.0}, 2.0);
    EXPECT_DOUBLE_EQ(c.x, 0.5);
    EXPECT_NEAR(c.y, std::sqrt(0.5), 1e-15);
    EXPECT_DOUBLE_EQ(c.z, 1.0);
    // D65 white maps to equal primaries.
    const Vector3 white = ColorSpace::XyzToRgb(ColorSpace::XyyToXyz(0.3127, 0.3290, 1.0));
    EXPECT_NEAR(white.x, 1.0, 2e-3);
    EXPECT_NEAR(white.y, 1.0, 2e-3);
    EXPECT_NEAR(white.z, 1.0, 2e-3);
}

TEST(SkyModel, MoonIlluminanceFollowsPhaseDistanceAndElevation) {
    EXPECT_DOUBLE_EQ(Sky::MoonPhaseFunction(0.0), 1.0);
    EXPECT_DOUBLE_EQ(Sky::MoonPhaseFunction(M_PI), 0.0);
    EXPECT_NEAR(Sky::MoonPhaseFunction(M_PI / 2), 1.0 - std::tan(M_PI / 4) * std::sin(M_PI / 4) *
                                                             std::log(1.0 / std::tan(M_PI / 8)), 1e-12);
    // The phase function is symmetric about pi, so waxing and waning phases of equal angle give
    // equal light.
    EXPECT_NEAR(Sky::MoonPhaseFunction(1.5 * M_PI), Sky::MoonPhaseFunction(0.5 * M_PI), 1e-12);

    // The elongation pi is a full moon, which selects the 1905 * 1.0 term; the distance in km
    // enters as metres (384400 becomes 3.844e8).
    const double full = Sky::MoonIlluminance(384400.0, M_PI, 30.0);
    const double expected =
        435022791840.0 / (3.0 * 3.844e8 * 3.844e8) * (0.095 * 0.0 + 1905.0 * 1.0) * 683.0 / 3.14 * 0.001;
    EXPECT_NEAR(full, expected, expected * 1e-9);
    const double quarter = Sky::MoonIlluminance(384400.0, M_PI / 2, 30.0);
    const double fresh = Sky::MoonIlluminance(384400.0, 0.05, 30.0);
    EXPECT_GT(full, quarter);
    EXPECT_GT(quarter, fresh);
    // Halving the distance quadruples the illuminance: an inverse square law.
    EXPECT_NEAR(Sky::MoonIlluminance(192200.0, M_PI, 30.0), 4.0 * full, full * 1e-9);
    // Below the horizon the illuminance is scaled by exp(1.1247 * elevation in degrees), so at -2
    // it drops to about 0.105 of the full value.
    EXPECT_NEAR(Sky::MoonIlluminance(384400.0, M_PI, -2.0), full * std::exp(1.1247 * -2.0), full * 1e-9);
    // Zero distance yields zero instead of a division by zero.
    EXPECT_EQ(Sky::MoonIlluminance(0.0, M_PI, 30.0), 0.0);
}

TEST_F(SkyTest, PerezCoefficientsOnlyFollowTurbidityChanges) {
    // Before any UpdateBodies call the sky reports no update, and the dominant light points
    // straight up.
    EXPECT_FALSE(sky->HasUpdated());
    EXPECT_EQ(sky->GetDominantLightDirection(), Vector3(0, 1, 0));
    sky->SetTurbidity(3.0);
    Place(30.0);
    Place(31.0);
    Place(32.0);
    // Three sun moves under one turbidity cause one Perez computation: the coefficients depend on
    // turbidity alone, linearly, for example 0.1787 * 3 - 1.463 = -0.9269.
    EXPECT_EQ(sky->GetPerezComputations(), 1);
    EXPECT_NEAR(sky->GetPerez().luminance.a, 0.1787 * 3 - 1.463, 1e-12);
    EXPECT_NEAR(sky->GetPerez().x.d, -0.0641 * 3 - 0.8989, 1e-12);
    EXPECT_NEAR(sky->GetPerez().y.e, 0.0529 - 0.0109 * 3, 1e-12);
    sky->SetTurbidity(4.0);
    Place(32.0);
    EXPECT_EQ(sky->GetPerezComputations(), 2);
    // The sun's light is not recomputed either while nothing changed.
    const long sunComputations = sky->GetSunLightComputations();
    // Placing the bodies exactly as before must not recompute the sun's light.
    Place(32.0);
    EXPECT_EQ(sky->GetSunLightComputations(), sunComputations);
}

TEST_F(SkyTest, NoonZenithIsBlueWithDaylightLuminance) {
    // The sun is 60 degrees up, due south.
    Place(60.0, 180.0);
    const Vector3 zenith = sky->GetSkyColor({0, 1, 0});
    EXPECT_GT(zenith.z, zenith.x);
    EXPECT_GT(zenith.z, 0.3);
    // Clear-sky zenith luminance lies between about 2 and 10 kcd/m2 at this sun height.
    EXPECT_GT(sky->GetSunZenithLuminance(), 1.0);
    EXPECT_LT(sky->GetSunZenithLuminance(), 15.0);
    // Daylight is nearly white and comes from the sun.
    const Vector3 light = sky->GetDirectLightColor();
    EXPECT_GT(std::min({light.x, light.y, light.z}), 0.7);
    // Exact equality requires the dominant direction to be the sun direction unchanged.
    EXPECT_EQ(sky->GetDominantLightDirection(), Direction(60.0, 180.0));
    const Vector3 ambient = sky->GetAmbientColor();
    // The ambient colour is grey, with exactly equal channels.
    EXPECT_EQ(ambient.x, ambient.y);
    EXPECT_EQ(ambient.y, ambient.z);
    EXPECT_GT(ambient.y, 0.3);
}

TEST_F(SkyTest, SunsetHorizonAndSunlightAreWarm) {
    // The sun is one degree above the western horizon, and the horizon sample looks straight
    // toward it.
    Place(1.0, 270.0);
    const Vector3 horizon = sky->GetHorizonColor(Direction(0.0, 270.0), 60.0 * kDeg);
    EXPECT_GT(horizon.x, horizon.z);
    const Vector3 light = sky->GetDirectLightColor();
    EXPECT_GT(light.x, light.z);
    // The zenith stays bluer than the horizon toward the sun.
    const Vector3 zenith = sky->GetSkyColor({0, 1, 0});
    // The max with 1e-9 keeps either ratio finite if a red channel is zero.
    EXPECT_GT(zenith.z / std::max(zenith.x, 1e-9), horizon.z / std::max(horizon.x, 1e-9));
}

TEST_F(SkyTest, MoonlessNightIsNearBlack) {
    // 30 degrees below the horizon lies beyond the twilight table, so the sun adds nothing.
    Place(-30.0);
    for (const Vector3& d : {Vector3(0, 1, 0), Direction(0.0, 0.0), Direction(20.0, 120.0)}) {
        const Vector3 c = sky->GetSkyColor(d);
        EXPECT_LT(std::max({c.x, c.y, c.z}), 0.1);
    }
    const Vector3 light = sky->GetDirectLightColor();
    EXPECT_LT(std::max({light.x, light.y, light.z}), 1e-6);
    EXPECT_LT(sky->GetAmbientColor().y, 0.1);
    // The night sky's own glow is still there.
    EXPECT_GT(sky->GetSunZenithLuminance(), 0.0);
}

TEST_F(SkyTest, FullMoonLightsTheNightAndBecomesTheDominantLight) {
    // The full moon stands 40 degrees up in the east with its ephemeris on; with the sun down, it
    // takes over as the dominant light.
    Place(-30.0, 270.0, 40.0, M_PI, true);
    EXPECT_EQ(sky->GetDominantLightDirection(), Direction(40.0, 90.0));
    const Vector3 light = sky->GetDirectLightColor();
    EXPECT_GT(std::max({light.x, light.y, light.z}), 0.05);
    EXPECT_GT(sky->GetMoonZenithLuminance(), 0.0);
    // The same geometry without an ephemeris must give a moon zenith luminance of zero.
    Place(-30.0, 270.0, 40.0, M_PI, false);  // without an ephemeris the moon gives no light
    EXPECT_EQ(sky->GetMoonZenithLuminance(), 0.0);
}

TEST_F(SkyTest, LightColourIsContinuousThroughSunset) {
    // Largest change of the light and ambient colours between neighbouring sun
    // elevations. A jump keeps its size however fine the steps; a continuous
    // (if steep) change shrinks with them.
    auto worstStep = [this](double from, double to, double step) {
        Vector3 previousLight, previousAmbient;
        double worst = 0.0;
        for (double e = from; e >= to; e -= step) {
            Place(e);
            const Vector3 light = sky->GetDirectLightColor();
            const Vector3 ambient = sky->GetAmbientColor();
            for (double v : {light.x, light.y, light.z, ambient.y}) EXPECT_TRUE(std::isfinite(v)) << e;
            // The first elevation has no predecessor, so the comparison starts from the second
            // step.
            if (e < from)
                worst = std::max({worst, (light - previousLight).Length(), (ambient - previousAmbient).Length()});
            previousLight = light;
            previousAmbient = ambient;
        }
        return worst;
    };
    // Across the whole twilight range with 0.1 degree steps, no colour may move by 0.15 or more.
    EXPECT_LT(worstStep(8.0, -8.0, 0.1), 0.15);
    const double coarse = worstStep(1.0, -1.0, 0.02);
    const double fine = worstStep(1.0, -1.0, 0.002);
    EXPECT_LT(coarse, 0.05);
    // A tenfold finer step must cut the worst change by more than four; a continuous slope scales
    // it down about tenfold, but a jump would not shrink.
    EXPECT_LT(fine, coarse / 4.0);
}

TEST_F(SkyTest, TwilightBlendTakesOverBelowTheHorizon) {
    // Two degrees or more below the horizon the ambient is the twilight luminance
    // itself, raised by the configured sunset boost.
    double boostY = 0.0;
    Configuration::Get("sunset-Y-boost", boostY);
    // At -5 degrees the twilight weight is already one, so the twilight term sets the ambient
    // alone.
    Place(-5.0);
    EXPECT_NEAR(sky->GetSunAmbientXyz().y, Sky::TwilightLuminance(-5.0) * (1.0 + boostY), 1e-9);
    // At -20 degrees, past the table's end at -17, both ambient and direct light are zero.
    Place(-20.0);
    EXPECT_EQ(sky->GetSunAmbientXyz().y, 0.0);
    EXPECT_EQ(sky->GetSunDirectXyz().y, 0.0);
}

TEST_F(SkyTest, SunsetBoostGrowsWithTheEighthPowerOfTheZenithAngle) {
    // Exponent 3: t = (theta / 90 deg)^(2^3).
    SetConfigOption("sunset-boost-exponent", "3");
    // All boosts are zeroed for the plain sky; only the X boost is then set to 2 before the
    // boosted sky is built, so the two skies differ in X alone.
    for (const char* key : {"sunset-X-boost", "sunset-Y-boost", "sunset-Z-boost"}) SetConfigOption(key, "0");
    Sky plain;
    SetConfigOption("sunset-X-boost", "2");
    Sky boosted;
    for (double elevation : {30.0, 5.0}) {
        SkyBodies b;
        b.sunDirection = Direction(elevation, 200.0);
        plain.UpdateBodies(b, 0.0);
        boosted.UpdateBodies(b, 0.0);
        // At 30 degrees t = (60/90)^8 ≈ 0.039, a ratio of about 1.08; at 5 degrees t = (85/90)^8 ≈
        // 0.633, a ratio of about 2.27.
        const double t = std::pow((90.0 - elevation) / 90.0, 8.0);
        EXPECT_NEAR(boosted.GetSunAmbientXyz().x / plain.GetSunAmbientXyz().x, 1.0 + 2.0 * t, 1e-9) << elevation;
        EXPECT_DOUBLE_EQ(boosted.GetSunAmbientXyz().y, plain.GetSunAmbientXyz().y);
    }
}

TEST_F(SkyTest, ClearSkyIsBrightestAroundTheSun) {
    Place(30.0, 200.0);
    // The near sample is five degrees above the sun at the sun's azimuth; the opposite one faces
    // azimuth 20, half a turn away.
    const double nearSun = sky->GetSkyXyz(Direction(35.0, 200.0)).y;
    const double opposite = sky->GetSkyXyz(Direction(35.0, 20.0)).y;
    const double zenith = sky->GetSkyXyz({0, 1, 0}).y;
    EXPECT_GT(nearSun, 2.0 * zenith);
    EXPECT_GT(nearSun, 2.0 * opposite);
    // The zenith value is the model's zenith luminance (kcd/m2 -> cd/m2).
    EXPECT_NEAR(zenith, 1000.0 * sky->GetSunZenithLuminance() + 1000.0 * sky->GetMoonZenithLuminance(),
                1e-9 * zenith);
}

TEST_F(SkyTest, FullOvercastIsTheGreyCieOvercastSky) {
    sky->SetOvercast(true);
    // Amount 1 gives full overcast; 0.2 is the factor that dims the direct light.
    sky->SetOvercastBlend(1.0, 0.2);
    Place(45.0);
    const Vector3 zenith = sky->GetSkyXyz({0, 1, 0});
    const Vector3 horizon = sky->GetSkyXyz(Direction(0.0, 10.0));
    const Vector3 towardSun = sky->GetSkyXyz(Direction(45.0, 270.0));
    for (const Vector3& c : {zenith, horizon, towardSun}) {
        // Every direction shares the fixed chromaticity x = 0.31, y = 0.316.
        const double sum = c.x + c.y + c.z;
        EXPECT_NEAR(c.x / sum, 0.31, 1e-9);
        EXPECT_NEAR(c.y / sum, 0.316, 1e-9);
    }
    EXPECT_NEAR(horizon.y / zenith.y, 1.0 / 3.0, 1e-9);
    // Luminance follows (1 + 2 sin elevation) / 3 of the zenith value, whatever the azimuth: one
    // third at the horizon and about 0.805 at 45 degrees, even toward the sun.
    EXPECT_NEAR(towardSun.y / zenith.y, (1.0 + 2.0 * std::sin(45.0 * kDeg)) / 3.0, 1e-9);

    // Overcast dims the light by the factor: amount 1, factor 0.2.
    const Vector3 dimmed = sky->GetSunDirectXyz();
    sky->SetOvercast(false);
    Place(45.0);
    // The extra 1e-12 lets the check pass when the direct light is zero.
    EXPECT_NEAR(dimmed.y, 0.2 * sky->GetSunDirectXyz().y, 1e-9 * dimmed.y + 1e-12);
}

TEST(SolarSpectrumModel, BeamWeakensAndReddensWithAirMass) {
    SpectrumConditions c;
    std::vector<double> direct, diffuse;
    c.zenithAngle = 0.0;
    // Compute fills both vectors, and the second call overwrites them, which is why the size is
    // checked after it.
    SolarSpectrum::Compute(c, direct, diffuse);
    const Vector3 high = SolarSpectrum::ToXyz(direct);
    const Vector3 highSky = SolarSpectrum::ToXyz(diffuse);
    c.zenithAngle = 85.0 * kDeg;
    SolarSpectrum::Compute(c, direct, diffuse);
    const Vector3 low = SolarSpectrum::ToXyz(direct);
    ASSERT_EQ(direct.size(), 122u);
    // About 100 klx of direct normal sun at the zenith: Y = E / pi.
    EXPECT_NEAR(high.y * 3.14159265, 100000.0, 20000.0);
    EXPECT_LT(low.y, high.y / 3.0);
    EXPECT_GT(low.x / low.z, high.x / high.z);
    EXPECT_GT(highSky.z / highSky.x, high.z / high.x);  // skylight is bluer than sunlight
    EXPECT_NEAR(SolarSpectrum::AirMass(0.0, true), 1.0, 1e-3);
    // With false the air mass is the plain secant, 1/cos 60° = 2; with true it stays finite at
    // 90°, where the secant would diverge.
    EXPECT_NEAR(SolarSpectrum::AirMass(60.0 * kDeg, false), 2.0, 1e-9);
    EXPECT_LT(SolarSpectrum::AirMass(90.0 * kDeg, true), 40.0);  // finite at the horizon
}

}  // namespace
