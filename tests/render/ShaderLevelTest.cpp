/*
 * Checks how a numeric shader level is derived from the supported profile names or from the GLSL
 * version string, and how an environment variable can force one. An unset or non-numeric value
 * gives -1.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShaderLevel.h"

// The highest profile present decides: ps_4_0 gives 400, ps_3_0 300, ps_2_b 220, ps_2_a 210 and
// ps_2_0 200. With none of these, the level is 0.
TEST(ShaderLevel, FirstMatchingProfileWins) {
    const struct {
        std::set<std::string> profiles;
        unsigned level;
    } cases[] = {
        {{"ps_4_0", "ps_3_0", "ps_2_0"}, 400}, {{"ps_3_0", "ps_2_x"}, 300}, {{"ps_2_b", "ps_2_a", "ps_2_0"}, 220},
        {{"ps_2_a", "ps_2_0"}, 210},           {{"ps_2_0"}, 200},           {{"arbfp1", "glsl"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ShaderLevelFromProfiles(c.profiles), c.level);
}

TEST(ShaderLevel, FromTheGlShadingLanguageVersion) {
    const struct {
        const char* version;
        unsigned level;
    } cases[] = {{"4.50", 400}, {"1.50 NVIDIA via Cg compiler", 400}, {"1.40", 300}, {"1.20", 300},
                 {"1.10", 230}, {"1.00 ES", 200},                     {"", 0},      {"garbage", 0}};
    for (const auto& c : cases) EXPECT_EQ(ShaderLevelFromGlslVersion(c.version), c.level) << c.version;
}

TEST(ShaderLevel, TestsCanForceALevel) {
    // The variable is cleared at both ends because setenv changes the whole process and would leak
    // into other tests.
    unsetenv("TESSARINE_SHADER_LEVEL");
    EXPECT_EQ(ForcedShaderLevel(), -1);
    setenv("TESSARINE_SHADER_LEVEL", "210", 1);
    EXPECT_EQ(ForcedShaderLevel(), 210);
    setenv("TESSARINE_SHADER_LEVEL", "high", 1);
    EXPECT_EQ(ForcedShaderLevel(), -1);
    unsetenv("TESSARINE_SHADER_LEVEL");
}
