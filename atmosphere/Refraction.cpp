/*
 * Turns true altitudes into apparent ones with Saemundsson's form and fades the lift out below the
 * horizon. Apply lifts a unit direction by that amount while keeping its azimuth.
 */
#include "atmosphere/Refraction.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
constexpr double kDegree = 0.017453292519943295;

double Saemundsson(double h) { return 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDegree); }
}  // namespace

double Refraction::LiftArcminutes(double h) {
    if (h >= 90.0) return 0.0;
    // Near 90 degrees the formula dips below 0, hence the floor.
    if (h >= -1.0) return std::max(0.0, Saemundsson(h));
    if (h <= -5.0) return 0.0;
    // Linear from the value at -1 degree down to 0 at -5.
    return Saemundsson(-1.0) * (h + 5.0) / 4.0;
}

double Refraction::ApparentAltitude(double h) { return h + LiftArcminutes(h) / 60.0; }

double Refraction::BennettArcminutes(double a) {
    if (a >= 90.0) return 0.0;
    return 1.0 / std::tan((a + 7.31 / (a + 4.4)) * kDegree);
}

Vector3 Refraction::Apply(const Vector3& direction, const Vector3& up) {
    const Vector3 d = direction.Normalized();
    const double sinH = std::clamp(d.Dot(up), -1.0, 1.0);
    const double h = std::asin(sinH) / kDegree;
    const double lift = LiftArcminutes(h) / 60.0;
    if (lift <= 0.0) return d;
    Vector3 horizontal = d - up * sinH;
    // A direction straight up or down has no azimuth to keep.
    if (horizontal.SquaredLength() < 1e-24) return d;
    horizontal = horizontal.Normalized();
    const double apparent = std::min(90.0, h + lift) * kDegree;
    return horizontal * std::cos(apparent) + up * std::sin(apparent);
}

}  // namespace Welkin
