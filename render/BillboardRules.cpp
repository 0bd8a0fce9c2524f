#include "BillboardRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The horizontal direction of the unit vector `v`, or NaN when it has none.
// A part below 1e-6 is the rounding of a vertical vector, not a direction.
Vec3 Horizontal(const Vec3& v) {
    const double length = std::sqrt(v.x * v.x + v.z * v.z);
    if (!(length > 1e-6)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan};
    }
    return {v.x / length, 0.0, v.z / length};
}

}  // namespace

double BillboardAngle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& cameraDirection) {
    const Vec3 normal = (p1 - p0).Cross(p2 - p0).Normalised();
    const Vec3 n = Horizontal(normal);
    const Vec3 towardCamera = -Horizontal(cameraDirection.Normalised());
    double angle = std::acos(std::clamp(towardCamera.Dot(n), -1.0, 1.0));
    // clamp passes NaN through, and acos(NaN) is NaN.
    if (n.Cross(towardCamera).y < 0) angle = -angle;
    return angle;
}

Vec3 TurnAboutVertical(const Vec3& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
