#pragma once

namespace Welkin {

// Perez sky distribution with the turbidity fits of the analytic daylight model:
// coefficients A..E for luminance Y and chromaticities x and y.
struct PerezCoefficients {
    double a = 0, b = 0, c = 0, d = 0, e = 0;

    // F(theta, gamma): theta the view's zenith angle, gamma its angle to the body.
    double F(double cosTheta, double gamma, double cosGamma) const;
};

class PerezModel {
public:
    // Luminance coefficients carry the configurable scales (1 by default).
    void Compute(double turbidity, const double luminanceScales[5]);

    PerezCoefficients luminance;  // Y
    PerezCoefficients x;
    PerezCoefficients y;
};

}  // namespace Welkin
