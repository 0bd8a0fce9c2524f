#include "LightPick.h"

int PickLight(const Vec3& camera, const Vec3& rayDirection, const std::vector<LightPickCandidate>& lights,
              double fieldOfView) {
    const double cone = fieldOfView / 20;
    int best = -1;
    double bestAngle = 0;
    for (const LightPickCandidate& light : lights) {
        if (!light.hasEngineLight || light.type == 1 || light.name == "MainLight") continue;
        const double angle = rayDirection.AngleTo(light.position - camera);
        // An angle of exactly 0 is also what a light standing at the camera
        // gives (no direction to it): that is never a hit.
        if (!(angle > 0 && angle < cone)) continue;
        if (best < 0 || angle < bestAngle) {
            best = light.index;
            bestAngle = angle;
        }
    }
    return best;
}
