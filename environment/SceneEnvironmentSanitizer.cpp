#include "SceneEnvironmentSanitizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SceneSettings.h"

namespace {
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A value beyond its range is brought to the nearest end (or, with
// `replaceOutOfRange`, to the fallback); one that is not a number takes the
// fallback.
void Repair(const char* what, float& value, float low, float high, float fallback, bool replaceOutOfRange,
            std::vector<std::string>& out) {
    const bool inRange = value >= low && value <= high;
    const float repaired =
        inRange ? value : (std::isnan(value) || replaceOutOfRange ? fallback : std::clamp(value, low, high));
    if (repaired == value) return;
    out.push_back(std::string(what) + " " + Number(value) + " replaced by " + Number(repaired));
    value = repaired;
}
}  // namespace

std::vector<std::string> SanitiseSceneEnvironment(SceneSettings& settings, const SceneSettings& fallback) {
    std::vector<std::string> repairs;
    // A place off the globe is not moved to its edge (95 degrees north is no
    // more the pole than anywhere else): the new scene's place stands in.
    Repair("observer latitude", settings.observerLatitude, -90, 90, fallback.observerLatitude, true, repairs);
    Repair("observer longitude", settings.observerLongitude, -180, 180, fallback.observerLongitude, true, repairs);
    // A stopped clock is the safe reading of a speed that is not a number.
    Repair("time scale", settings.timeScale, -kFastestTimeScale, kFastestTimeScale, 0, false, repairs);
    if (!std::isfinite(settings.time)) {
        repairs.push_back("scene time " + Number(settings.time) + " replaced by " + Number(fallback.time));
        settings.time = fallback.time;
    }
    return repairs;
}
