/*
 * Computes eye adaptation. Adapt turns the adaptation luminance into rod and cone scale factors
 * and a rod share k. Map then applies these to each colour, so Adapt must run first for the
 * mapping to follow the scene.
 */
#include "atmosphere/ToneMapper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Welkin {

namespace {
// Zero or negative luminance gives minus infinity, which each threshold's lowest branch catches.
double SafeLog(double l) { return l > 0.0 ? std::log(l) : -std::numeric_limits<double>::infinity(); }
}  // namespace

double ToneMapper::ConeThreshold(double luminance) {
    const double a = SafeLog(luminance);
    if (a <= -2.6) return std::exp(-0.72);
    if (a >= 1.9) return std::exp(a - 1.255);
    return std::exp(std::pow(0.249 * a + 0.65, 2.7) - 0.72);
}

double ToneMapper::RodThreshold(double luminance) {
    const double a = SafeLog(luminance);
    if (a <= -3.94) return std::exp(-2.86);
    if (a >= -1.44) return std::exp(a - 0.395);
    return std::exp(std::pow(0.405 * a + 1.6, 2.18) - 2.86);
}

double ToneMapper::Scotopic(const Vector3& c) { return std::max(0.0, 1.039 * c.y - 0.702 * c.x + 0.433 * c.z); }

void ToneMapper::Adapt(const Vector3& xyz, double brightness) {
    // Non-positive or NaN brightness counts as 1.
    if (!(brightness > 0.0)) brightness = 1.0;
    const double ls = Scotopic(xyz) / brightness;
    const double lp = std::max(0.0, xyz.y) / brightness;
    const double coneAtDisplay = ConeThreshold(kDisplayMaximum);
    // Each scale makes the threshold at the adapted luminance match the cone threshold at the
    // display maximum.
    rodScale = coneAtDisplay / RodThreshold(ls);
    coneScale = coneAtDisplay / ConeThreshold(lp);
    // Rod share: 1 at ls 0, 0.375 at ls 100, and 0 from ls 400 up.
    k = std::max(0.0, (100.0 - 0.25 * ls) / (ls + 100.0));
}

Vector3 ToneMapper::Map(const Vector3& c) const {
    const double v = Scotopic(c);
    const double rod = v * k * rodScale;
    const double cone = (1.0 - k) * coneScale;
    return {(0.3 * rod + cone * c.x) / kDisplayMaximum, (0.3 * rod + cone * c.y) / kDisplayMaximum,
            (0.4 * rod + cone * c.z) / kDisplayMaximum};
}

}  // namespace Welkin
