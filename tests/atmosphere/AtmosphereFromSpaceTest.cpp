#include "atmosphere/AtmosphereFromSpace.h"
#include "atmosphere/BackendApi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Welkin;

TEST(AtmosphereFromSpaceTest, FadesInBelowTheTopOfTheAir) {
    struct Case {
        double altitude, visibility;
    } cases[] = {{100, 0}, {50000, 0}, {75000, 0.5}, {100000, 1}, {400000, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AtmosphereFromSpace::Visibility(c.altitude, 100000, 50000), c.visibility) << c.altitude;
    EXPECT_EQ(AtmosphereFromSpace::Visibility(99999, 100000, 0), 0.0);
}

TEST(AtmosphereFromSpaceTest, BandLiesBetweenTheTwoLimbs) {
    const double r = 6371000.0, h = 100000.0;
    // From 400 km: the earth's limb 19.8 degrees down, the air's 17.12.
    EXPECT_NEAR(AtmosphereFromSpace::EarthLimbDip(400000, r) * 180 / M_PI, 19.80, 0.01);
    EXPECT_NEAR(AtmosphereFromSpace::ShellLimbDip(400000, r, h) * 180 / M_PI, 17.12, 0.01);
    EXPECT_EQ(AtmosphereFromSpace::ShellLimbDip(50000, r, h), 0.0);
    EXPECT_EQ(AtmosphereFromSpace::EarthLimbDip(0, r), 0.0);

    const BackendApi none;  // building the band needs no back-end
    const Basis basis;
    const AtmosphereFromSpace space(none, basis, h, 8435.0);
    const Vector3 sun = Vector3(1, 0.2, 0).Normalized();  // low in the east
    const std::vector<WelkinVertex> band = space.BuildBand(400000, sun, 400.0);
    ASSERT_EQ(band.size(), static_cast<std::size_t>(space.QuadCount()) * 4);
    double brightestDay = 0.0, brightestNight = 0.0;
    for (const WelkinVertex& v : band) {
        const double dip = -std::asin(v.y / 400.0) * 180 / M_PI;
        EXPECT_GE(dip, 17.12 - 1e-3);
        EXPECT_LE(dip, 19.80 + 1e-3);
        EXPECT_GE(v.r, 0.0f);
        if (v.x > 200.0) brightestDay = std::max(brightestDay, double(v.r));      // toward the sun
        if (v.x < -200.0) brightestNight = std::max(brightestNight, double(v.r));  // away from it
    }
    // The limb under the sun glows; the one on the night side is dark.
    EXPECT_GT(brightestDay, 0.5);
    EXPECT_LT(brightestNight, brightestDay * 0.2);
}
