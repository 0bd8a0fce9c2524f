/*
 * Converts colours between CIE xyY, XYZ and linear RGB, and fits a linear colour into a display's
 * 0 to 1 range with gamma; the functions keep no state.
 */
#include "atmosphere/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

Vector3 ColorSpace::XyzToRgb(const Vector3& c) {
    return {3.2404542 * c.x - 1.5371385 * c.y - 0.4985314 * c.z,
            -0.9692660 * c.x + 1.8760108 * c.y + 0.0415560 * c.z,
            0.0556434 * c.x - 0.2040259 * c.y + 1.0572252 * c.z};
}

Vector3 ColorSpace::XyyToXyz(double x, double y, double luminance) {
    // A chromaticity y of zero or below would divide by zero, so the colour is taken as black.
    if (y <= 0.0) return {0.0, 0.0, 0.0};
    return {x / y * luminance, luminance, (1.0 - x - y) / y * luminance};
}

Vector3 ColorSpace::ToDisplayRange(const Vector3& rgb, double gamma) {
    double c[3] = {rgb.x, rgb.y, rgb.z};
    const double lowest = std::min({c[0], c[1], c[2]});
    if (lowest < 0.0)
        for (double& v : c) v -= lowest;
    // Example: (-0.2, 0.5, 1.5) is lifted to (0, 0.7, 1.7), then divided by 1.7 to about (0, 0.41,
    // 1).
    const double highest = std::max({c[0], c[1], c[2]});
    if (highest > 1.0)
        for (double& v : c) v /= highest;
    const double exponent = gamma > 0.0 ? 1.0 / gamma : 1.0;
    for (double& v : c)
        if (v > 0.0) v = std::pow(v, exponent);
    return {c[0], c[1], c[2]};
}

}  // namespace Welkin
