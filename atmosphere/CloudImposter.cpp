/*
 * Keeps one cloud's image as a back-end render texture, which Target makes on demand and remakes
 * when its size changes, plus the direction the image was made from. NeedsUpdate measures the
 * current direction's angle against that record, and Updated stores a new one.
 */
#include "atmosphere/CloudImposter.h"

#include "atmosphere/BackendApi.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
int liveImposters = 0;
}

CloudImposter::CloudImposter(const BackendApi& a) : api(a) { ++liveImposters; }

CloudImposter::~CloudImposter() {
    if (target) api.ReleaseRenderTexture(target);
    --liveImposters;
}

int CloudImposter::LiveCount() { return liveImposters; }

bool CloudImposter::Wanted(double angularSize, int textureDimension, double pixelAngle) {
    return textureDimension > 0 && pixelAngle > 0.0 && angularSize / textureDimension <= pixelAngle;
}

bool CloudImposter::NeedsUpdate(const Vector3& direction, double pixelAngle) const {
    if (!valid || forced) return true;
    // Clamping keeps acos defined when rounding pushes the dot of two unit vectors just past 1 or
    // -1.
    const double c = std::clamp(direction.Dot(madeFrom), -1.0, 1.0);
    return std::acos(c) >= pixelAngle;
}

void CloudImposter::Updated(const Vector3& direction) {
    madeFrom = direction;
    valid = true;
    forced = false;
}

void* CloudImposter::Target(int d) {
    if (target && d == dimension) return target;
    if (target) api.ReleaseRenderTexture(target), target = nullptr, valid = false;
    dimension = d;
    target = api.InitRenderTexture(d, d);
    return target;
}

}  // namespace Welkin
