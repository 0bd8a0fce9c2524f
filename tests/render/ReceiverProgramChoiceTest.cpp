/*
 * Checks how shadow-receiver programs are named and configured: how many light blocks a vertex
 * program gets, when a surface counts as specular, and that each vertex and fragment key yields
 * its own program name and preprocessor definitions. Vertex keys combine a light count with two
 * flags, and fragment keys combine texturing, a layout variant and specularity.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ReceiverProgramChoice.h"

TEST(ReceiverProgramChoice, LightBlocksFollowTheLightsSwitchedOnWithinOneToEight) {
    const struct {
        unsigned visible, blocks;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 7}, {8, 8}, {9, 8}, {64, 8}};
    for (const auto& c : cases) EXPECT_EQ(ReceiverLightBlocks(c.visible), c.blocks) << c.visible;
}

TEST(ReceiverProgramChoice, OnlyAColouredPositiveHighlightCountsAsSpecular) {
    // A surface is specular only when some colour channel is non-zero and the power is positive. A
    // faint blue of 0.1 with power 2 is enough, but black at power 96 or grey at power 0 is not.
    EXPECT_TRUE(SurfaceHasSpecular(0.5f, 0.5f, 0.5f, 96.0f));
    EXPECT_TRUE(SurfaceHasSpecular(0.0f, 0.0f, 0.1f, 2.0f));
    EXPECT_FALSE(SurfaceHasSpecular(0.0f, 0.0f, 0.0f, 96.0f));
    EXPECT_FALSE(SurfaceHasSpecular(0.5f, 0.5f, 0.5f, 0.0f));
}

// Every key must name its own program, or two variants would share one
// compiled with the other's definitions.
TEST(ReceiverProgramChoice, EveryVariantHasItsOwnNameAndDefinitions) {
    std::set<std::string> names, vertexDefines;
    int vertexKeys = 0;
    // There are 4 × kReceiverMaxLights vertex keys. Collecting names and definitions into sets
    // means any duplicate shows up as a set smaller than the key count.
    for (unsigned lights = 1; lights <= kReceiverMaxLights; ++lights)
        for (bool one : {false, true})
            for (bool specular : {false, true}) {
                const ReceiverVertexKey key{lights, one, specular};
                names.insert(ReceiverVertexProgramName(key));
                vertexDefines.insert(ReceiverVertexDefines(key));
                EXPECT_TRUE(IsReceiverProgramName(ReceiverVertexProgramName(key)));
                ++vertexKeys;
            }
    EXPECT_EQ(int(vertexDefines.size()), vertexKeys);
    // The name set also holds the 12 fragment names, so matching the total proves that no fragment
    // name collides with a vertex name either.
    int keys = vertexKeys;
    for (bool textured : {false, true})
        for (ReceiverVariant variant : {ReceiverVariant::AnyLayout, ReceiverVariant::OneMap, ReceiverVariant::FourMaps})
            for (bool specular : {false, true}) {
                names.insert(ReceiverFragmentProgramName({textured, variant, specular}));
                ++keys;
            }
    EXPECT_EQ(int(names.size()), keys);
    // The caster program shares the prefix, yet it must not be taken for a receiver.
    EXPECT_FALSE(IsReceiverProgramName("Tessarine/ShadowCasterFP"));
}

TEST(ReceiverProgramChoice, DefinitionsMatchBetweenTheTwoHalves) {
    // The one flag gives SHADOWED_LIGHTS=1 and otherwise 4, and a non-specular key adds MATTE=1.
    // In fragments, an untextured key adds PLAIN=1, OneMap and FourMaps give 1 and 4, and
    // AnyLayout adds nothing.
    EXPECT_EQ(ReceiverVertexDefines({3, true, false}), "LIGHTS=3,SHADOWED_LIGHTS=1,MATTE=1");
    EXPECT_EQ(ReceiverVertexDefines({8, false, true}), "LIGHTS=8,SHADOWED_LIGHTS=4");
    EXPECT_EQ(ReceiverFragmentDefines({false, ReceiverVariant::OneMap, false}), "PLAIN=1,SHADOWED_LIGHTS=1,MATTE=1");
    EXPECT_EQ(ReceiverFragmentDefines({true, ReceiverVariant::AnyLayout, true}), "");
    EXPECT_EQ(ReceiverFragmentDefines({true, ReceiverVariant::FourMaps, true}), "SHADOWED_LIGHTS=4");
}
