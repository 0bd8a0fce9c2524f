#include "atmosphere/PerezModel.h"

#include <cmath>

namespace Welkin {

double PerezCoefficients::F(double cosTheta, double gamma, double cosGamma) const {
    // Directions at or below the horizon use a grazing cosine so the term stays finite.
    const double ct = std::fmax(cosTheta, 1e-3);
    return (1.0 + a * std::exp(b / ct)) * (1.0 + c * std::exp(d * gamma) + e * cosGamma * cosGamma);
}

void PerezModel::Compute(double t, const double s[5]) {
    luminance = {(0.1787 * t - 1.463) * s[0], (0.4275 - 0.3554 * t) * s[1], (5.3251 - 0.0227 * t) * s[2],
                 (0.1206 * t - 2.5771) * s[3], (0.3702 - 0.067 * t) * s[4]};
    x = {-0.0193 * t - 0.2592, 0.0008 - 0.0665 * t, 0.2125 - 0.0004 * t, -0.0641 * t - 0.8989, 0.0452 - 0.0033 * t};
    y = {-0.0167 * t - 0.2608, 0.0092 - 0.095 * t, 0.2102 - 0.0079 * t, -0.0441 * t - 1.6537, 0.0529 - 0.0109 * t};
}

}  // namespace Welkin
