/*
 * Turns what the driver reports into one shader level number. A profile set is matched against a
 * table ordered from the highest level down, a GLSL version text is read as major.minor and put
 * into a bracket, and an environment variable can force a level. The three functions share no
 * state and can be called in any order.
 */
#include "ShaderLevel.h"

#include <cstdio>
#include <cstdlib>

unsigned ShaderLevelFromProfiles(const std::set<std::string>& profiles) {
    static const struct {
        const char* profile;
        unsigned level;
    } kLevels[] = {{"ps_4_0", 400}, {"ps_3_0", 300}, {"ps_2_x", 230},
                   {"ps_2_b", 220}, {"ps_2_a", 210}, {"ps_2_0", 200}};
    // The table is walked from the highest level down, so a set holding both "ps_2_0" and "ps_3_0"
    // yields 300.
    for (const auto& entry : kLevels)
        if (profiles.count(entry.profile)) return entry.level;
    return 0;
}

unsigned ShaderLevelFromGlslVersion(const std::string& version) {
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return 0;
    // "4.50" gives 4 * 100 + 50 = 450, so 400; "1.20 NVIDIA ..." stops reading after 20, giving
    // 120, so 300; text without two numbers returns 0 above.
    const int number = major * 100 + minor;
    if (number >= 150) return 400;
    if (number >= 120) return 300;
    if (number >= 110) return 230;
    if (number >= 100) return 200;
    return 0;
}

int ForcedShaderLevel() {
    const char* text = std::getenv("TESSARINE_SHADER_LEVEL");
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing characters such as "300x", or a negative number, count as unset.
    if (*end != '\0' || value < 0) return -1;
    return static_cast<int>(value);
}
