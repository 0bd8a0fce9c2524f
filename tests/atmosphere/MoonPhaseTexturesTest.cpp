#include "MoonPhaseRenderer.h"
#include "SunTextures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A uniform grey moon with one dark spot at selenographic (0, +60 east).
MoonPhaseRenderer UniformMoon() {
    const int w = 360, h = 180;
    std::vector<unsigned char> map(w * h, 180);
    for (int y = 85; y < 95; ++y)
        for (int x = 235; x < 245; ++x) map[y * w + x] = 0;
    return MoonPhaseRenderer(map, w, h);
}

double Mean(const Welkin::TgaImage& image, int x0, int x1) {
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = x0; x < x1; ++x) sum += image.Pixel(x, y)[0], ++n;
    return sum / n;
}
}  // namespace

TEST(MoonPhaseTexturesTest, PhasesLightTheRightSide) {
    const MoonPhaseRenderer moon = UniformMoon();
    const int size = 64;
    const Welkin::TgaImage newMoon = moon.Render(MoonPhaseRenderer::ElongationOfImage(1), size);
    const Welkin::TgaImage waxing = moon.Render(MoonPhaseRenderer::ElongationOfImage(8), size);
    const Welkin::TgaImage full = moon.Render(MoonPhaseRenderer::ElongationOfImage(16), size);
    const Welkin::TgaImage waning = moon.Render(MoonPhaseRenderer::ElongationOfImage(23), size);
    // Waxing: lit on the right (west in the evening sky), waning on the left.
    EXPECT_GT(Mean(waxing, size / 2 + 4, size), 4.0 * Mean(waxing, 0, size / 2 - 4) + 1.0);
    EXPECT_GT(Mean(waning, 0, size / 2 - 4), 4.0 * Mean(waning, size / 2 + 4, size) + 1.0);
    EXPECT_GT(Mean(full, 0, size), 3.0 * Mean(newMoon, 0, size));
    // A dusty surface: the full disc shows no darker limb, and the map's dark spot
    // lies east of centre, on the right.
    EXPECT_NEAR(full.Pixel(size / 2 - 20, size / 2 + 8)[0], full.Pixel(size / 2 - 2, size / 2 + 8)[0], 6);
    EXPECT_LT(full.Pixel(size / 2 + static_cast<int>(std::sin(M_PI / 3) * size / 2), size / 2)[0], 60);
    // Alpha is the disc.
    EXPECT_EQ(full.Pixel(0, 0)[3], 0);
    EXPECT_EQ(full.Pixel(size / 2, size / 2)[3], 255);
    EXPECT_EQ(newMoon.Pixel(size / 2, size / 2)[3], 255);
}

TEST(MoonPhaseTexturesTest, SunDiscIsLimbDarkenedAndGlowFallsToNothing) {
    EXPECT_DOUBLE_EQ(SunTextures::LimbDarkening(1.0), 1.0);
    EXPECT_DOUBLE_EQ(SunTextures::LimbDarkening(0.0), 0.4);
    const Welkin::TgaImage disc = SunTextures::Disc(64);
    EXPECT_GT(disc.Pixel(32, 32)[0], 250);
    EXPECT_LT(disc.Pixel(2, 32)[0], 170);
    EXPECT_EQ(disc.Pixel(0, 0)[3], 0);
    const Welkin::TgaImage glow = SunTextures::Glow(128, 4.0);
    EXPECT_GT(glow.Pixel(64, 64)[3], 150);
    EXPECT_LT(glow.Pixel(64 + 32, 64)[3], glow.Pixel(64 + 16, 64)[3]);
    EXPECT_EQ(glow.Pixel(0, 64)[3], 0);
}
