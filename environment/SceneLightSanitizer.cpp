/*
 * Repairs a light record field by field, each repair adding one text. Colours are fixed channel by
 * channel, and factors go to fixed fallbacks. The position and direction go to the origin and
 * straight down, and the range goes to the caller's fallback. For spots, the cone angles and
 * falloff are also checked. Order matters where fields depend on each other: the attenuation terms
 * are repaired before their sum is tested, and the outer cone before the inner one is held to it.
 */
#include "SceneLightSanitizer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979323846f;
// The lower bound of the cone check below; the upper bound is kPi, a half sphere.
constexpr float kSmallestCone = kPi / 180;  // one degree

bool Finite(const ColourF& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void RepairColour(ColourF& colour, const char* what, std::vector<std::string>& repairs) {
    if (Finite(colour)) return;
    // Only the broken channels change: (0.5, NaN, 0.2, 1) becomes (0.5, 1, 0.2, 1).
    const auto channel = [](float value) { return std::isfinite(value) ? value : 1.0f; };
    colour = ColourF{channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
    repairs.push_back(std::string(what) + " colour is not a number; its broken channels are set to 1");
}

void RepairFactor(float& value, float fallback, const char* what, std::vector<std::string>& repairs) {
    // Zero passes; only a negative or non-finite factor takes the fallback.
    if (std::isfinite(value) && value >= 0) return;
    value = fallback;
    repairs.push_back(std::string(what) + " is negative or not a number; set to " + std::to_string(fallback));
}
}  // namespace

std::vector<std::string> SanitiseSceneLight(SceneLight& light, float fallbackRange) {
    std::vector<std::string> repairs;
    // Only a light that is or would start on is switched off and reported, so an unknown type
    // already off is kept without a repair text.
    if (light.type > kSpotLight && (light.on || light.defaultOn)) {
        light.on = light.defaultOn = false;
        repairs.push_back("type " + std::to_string(light.type) +
                          " is no light type of the engine; the light is kept, switched off");
    }
    RepairColour(light.diffuse, "diffuse", repairs);
    RepairColour(light.specular, "specular", repairs);
    RepairColour(light.defaultDiffuse, "default diffuse", repairs);
    RepairColour(light.defaultSpecular, "default specular", repairs);
    RepairFactor(light.intensity, 1, "intensity", repairs);
    RepairFactor(light.defaultIntensity, 1, "default intensity", repairs);
    if (!Finite(light.position)) {
        light.position = Vector3f{0, 0, 0};
        repairs.push_back("position is not a number; set to the origin");
    }
    // Only the length is tested; a usable direction is kept as it is, not normalised.
    const float length = std::sqrt(light.direction.x * light.direction.x + light.direction.y * light.direction.y +
                                   light.direction.z * light.direction.z);
    // Squares of huge components can overflow float to infinity, so such a direction also counts
    // as broken.
    if (!std::isfinite(length) || length == 0) {
        light.direction = Vector3f{0, -1, 0};
        repairs.push_back("direction is zero or not a number; set to straight down");
    }
    if (!std::isfinite(light.range) || light.range <= 0) {
        // A fallback that is itself not a positive number gives way to 100000.
        light.range = std::isfinite(fallbackRange) && fallbackRange > 0 ? fallbackRange : 100000.0f;
        repairs.push_back("range is not positive; set to " + std::to_string(light.range));
    }
    RepairFactor(light.attenuationConstant, 1, "constant attenuation", repairs);
    RepairFactor(light.attenuationLinear, 0, "linear attenuation", repairs);
    RepairFactor(light.attenuationQuadratic, 0, "quadratic attenuation", repairs);
    // Tested after the three terms are repaired, so each is already non-negative and the sum is
    // zero only when all three are zero. Directional lights are exempt.
    if (light.attenuationConstant + light.attenuationLinear + light.attenuationQuadratic <= 0 &&
        light.type != kDirectionalLight) {
        light.attenuationConstant = 1;
        repairs.push_back("attenuation is zero everywhere; constant attenuation set to 1");
    }
    if (light.type == kSpotLight) {
        const auto cone = [&](float& angle, const char* what) {
            if (std::isfinite(angle) && angle >= kSmallestCone && angle <= kPi) return;
            // A finite angle out of range is clamped, so 200° becomes 180° and 0.5° becomes 1°,
            // while a NaN or infinite one becomes 90°.
            angle = std::isfinite(angle) ? std::clamp(angle, kSmallestCone, kPi) : kPi / 2;
            repairs.push_back(std::string(what) + " spot angle outside 1° to 180°; set to " +
                              std::to_string(angle * 180 / kPi) + "°");
        };
        // The outer angle is repaired first so the inner one is compared with a sound value. With
        // inner 60° and outer 45°, the inner is then narrowed to 45°.
        cone(light.spotOuter, "outer");
        cone(light.spotInner, "inner");
        if (light.spotInner > light.spotOuter) {
            light.spotInner = light.spotOuter;
            repairs.push_back("inner spot angle wider than the outer one; set to the outer one");
        }
        // Checked only for spots; other types keep whatever falloff they carry.
        RepairFactor(light.spotFalloff, 1, "spot falloff", repairs);
    }
    return repairs;
}
