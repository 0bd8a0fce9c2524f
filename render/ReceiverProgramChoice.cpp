/*
 * Turns a receiver key into the program's name and the preprocessor definitions it is compiled
 * with. Each flag that changes the definitions also changes the name, so each distinct combination
 * of light blocks, shadowed lights, texturing, map layout and specular terms gets its own program.
 */
#include "ReceiverProgramChoice.h"

#include <algorithm>

namespace {
constexpr const char* kPrefix = "Tessarine/ShadowReceiver";

std::string Join(const std::string& defines, const std::string& next) {
    // Builds a comma-separated list: Join("", "PLAIN=1") gives "PLAIN=1", and joining "MATTE=1"
    // onto that gives "PLAIN=1,MATTE=1".
    return defines.empty() ? next : defines + "," + next;
}
}  // namespace

unsigned ReceiverLightBlocks(unsigned visibleLights) {
    // For example, 0 visible lights gives 1 block, 5 gives 5 and 12 gives 8.
    return std::clamp(visibleLights, 1u, kReceiverMaxLights);
}

bool SurfaceHasSpecular(float red, float green, float blue, float shininess) {
    return shininess > 0.0f && (red > 0.0f || green > 0.0f || blue > 0.0f);
}

std::string ReceiverVertexProgramName(const ReceiverVertexKey& key) {
    // For example, the key {lights 3, oneShadowedLight, no specular} gives
    // "Tessarine/ShadowReceiverOneL3MatteVS".
    return std::string(kPrefix) + (key.oneShadowedLight ? "One" : "") + "L" +
           std::to_string(ReceiverLightBlocks(key.lights)) + (key.specular ? "" : "Matte") + "VS";
}

std::string ReceiverFragmentProgramName(const ReceiverFragmentKey& key) {
    std::string name = std::string(kPrefix) + (key.textured ? "" : "Plain");
    // AnyLayout adds neither part, so its name and definitions carry no shadowed-light count.
    if (key.variant == ReceiverVariant::OneMap) name += "One";
    if (key.variant == ReceiverVariant::FourMaps) name += "Four";
    return name + (key.specular ? "" : "Matte") + "FP";
}

std::string ReceiverVertexDefines(const ReceiverVertexKey& key) {
    std::string defines = "LIGHTS=" + std::to_string(ReceiverLightBlocks(key.lights));
    defines = Join(defines, key.oneShadowedLight ? "SHADOWED_LIGHTS=1" : "SHADOWED_LIGHTS=4");
    if (!key.specular) defines = Join(defines, "MATTE=1");
    return defines;
}

std::string ReceiverFragmentDefines(const ReceiverFragmentKey& key) {
    // A textured, specular AnyLayout key yields an empty string.
    std::string defines;
    if (!key.textured) defines = Join(defines, "PLAIN=1");
    if (key.variant == ReceiverVariant::OneMap) defines = Join(defines, "SHADOWED_LIGHTS=1");
    if (key.variant == ReceiverVariant::FourMaps) defines = Join(defines, "SHADOWED_LIGHTS=4");
    if (!key.specular) defines = Join(defines, "MATTE=1");
    return defines;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool IsReceiverProgramName(const std::string& name) { return name.rfind(kPrefix, 0) == 0; }
