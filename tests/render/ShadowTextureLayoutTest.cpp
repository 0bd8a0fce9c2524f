// Which shadow textures exist and which light draws into which: the sun's
// large map first, the other spot lights, six faces per point light, the
// directional lights; only lights that are on and cast shadows get one.
#include <gtest/gtest.h>

#include "ShadowTextureLayout.h"

namespace {
ShadowLightInfo Light(const char* name, unsigned type, bool casts = true, bool on = true) {
    ShadowLightInfo light;
    light.name = name;
    light.type = type;
    light.castShadows = casts;
    light.visible = on;
    light.hasEngineLight = true;
    return light;
}
}  // namespace

TEST(ShadowTextureLayout, OrdersTheSunFirstThenSpotsPointsAndDirectionalLights) {
    const std::vector<ShadowLightInfo> lights = {Light("Lamp", 0),      Light("HeadLight", 1), Light("Desk", 2),
                                                 Light("MainLight", 2), Light("Odd", 7),       Light("Lantern", 0),
                                                 Light("Hall", 2)};
    const std::vector<std::size_t> order = ShadowLightOrder(lights);
    // "Odd" has no engine type: it stays, last, so that the list keeps the
    // length the presets' light states are stored for.
    EXPECT_EQ(order, (std::vector<std::size_t>{3, 2, 6, 0, 5, 1, 4}));
}

TEST(ShadowTextureLayout, GivesEachCastingLightItsTexturesInOrder) {
    // Already in shadow order.
    const std::vector<ShadowLightInfo> lights = {Light("MainLight", 2), Light("Desk", 2), Light("Quiet", 2, false),
                                                 Light("Lamp", 0),      Light("Off", 0, true, false),
                                                 Light("HeadLight", 1)};
    const ShadowLayout layout = ComputeShadowLayout(lights, true);
    EXPECT_EQ(layout.textureSizes, (std::vector<unsigned>{2048, 512, 256, 256, 256, 256, 256, 256, 256}));
    EXPECT_EQ(layout.firstTexture, (std::vector<int>{0, 1, -1, 2, -1, 8}));
    EXPECT_EQ(layout.textureCount, (std::vector<int>{1, 1, 0, 6, 0, 1}));
}

TEST(ShadowTextureLayout, SimpleModeHasOneLargeTextureForTheFirstCaster) {
    const std::vector<ShadowLightInfo> lights = {Light("MainLight", 2), Light("Desk", 2), Light("Lamp", 0)};
    ShadowLayout layout = ComputeShadowLayout(lights, false);
    EXPECT_EQ(layout.textureSizes, (std::vector<unsigned>{2048}));
    EXPECT_EQ(layout.firstTexture, (std::vector<int>{0, -1, -1}));

    // With the sun switched off (night), the one texture goes to the next caster.
    std::vector<ShadowLightInfo> night = lights;
    night[0].visible = false;
    layout = ComputeShadowLayout(night, false);
    EXPECT_EQ(layout.firstTexture, (std::vector<int>{-1, 0, -1}));
    EXPECT_EQ(layout.textureCount, (std::vector<int>{0, 1, 0}));
}

TEST(ShadowTextureLayout, NoCastersNoTextures) {
    const std::vector<ShadowLightInfo> lights = {Light("MainLight", 2, false), Light("HeadLight", 1, false)};
    EXPECT_TRUE(ComputeShadowLayout(lights, true).textureSizes.empty());
    EXPECT_TRUE(ComputeShadowLayout({}, true).textureSizes.empty());
}

TEST(ShadowTextureLayout, TheReceiverProgramIsTheCheapestThatReadsTheLayout) {
    const auto variant = [](const std::vector<ShadowLightInfo>& lights) {
        return ChooseReceiverVariant(ComputeShadowLayout(lights, true));
    };
    EXPECT_EQ(variant({Light("MainLight", 2), Light("HeadLight", 1, false)}), ReceiverVariant::OneMap);
    EXPECT_EQ(variant({Light("MainLight", 2, false)}), ReceiverVariant::OneMap);
    EXPECT_EQ(variant({Light("MainLight", 2), Light("Desk", 2), Light("Quiet", 2, false), Light("Hall", 1)}),
              ReceiverVariant::FourMaps);
    // A point light's six faces, or more than four maps, need the general program.
    EXPECT_EQ(variant({Light("MainLight", 2), Light("Lamp", 0)}), ReceiverVariant::AnyLayout);
    EXPECT_EQ(variant({Light("MainLight", 2), Light("A", 2), Light("B", 2), Light("C", 2), Light("D", 2)}),
              ReceiverVariant::AnyLayout);
}
