/*
 * Picks the fog the scene is drawn with, either the precipitation's or the scene's own. FogAsDrawn
 * then zeroes the density of fog that is off.
 */
#include "PrecipitationFog.h"

#include <algorithm>
#include <cmath>

SceneFogChoice ChoosePrecipitationFog(const SceneFogChoice& sceneFog, double density, double r, double g, double b) {
    // Written as !(density > 0) so that a NaN density also keeps the scene's fog.
    if (!(density > 0.0) || !std::isfinite(density)) return sceneFog;
    SceneFogChoice fog;
    // Light falls off with the path through the drops: exponential, not squared.
    fog.mode = SceneFogChoice::kExponential;
    fog.density = static_cast<float>(density);
    // Clamped to [0, 1], with a non-finite channel turned white: (1.4, NaN, 0.3) gives (1, 1,
    // 0.3).
    auto channel = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0); };
    fog.r = channel(r), fog.g = channel(g), fog.b = channel(b);
    return fog;
}

SceneFogChoice FogAsDrawn(const SceneFogChoice& fog) {
    SceneFogChoice drawn = fog;
    if (drawn.mode == SceneFogChoice::kNone) drawn.density = 0;
    return drawn;
}
