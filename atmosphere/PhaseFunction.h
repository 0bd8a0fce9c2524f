#pragma once

#include <string>

namespace Welkin {

// How much light a cloud particle scatters toward the eye, by the cosine c of
// the angle between the light's direction and the way from the eye to the
// particle. Chosen by the key "phase-function".
class PhaseFunction {
public:
    enum Kind { kIsotropic = 0, kAnisotropic = 1, kLambertian = 2, kRayleigh = 3, kHenyeyGreenstein = 4 };

    // Reads "phase-function" and the Henyey-Greenstein keys.
    static PhaseFunction FromConfiguration();
    // Unknown names scatter alike in every direction.
    static Kind KindOf(const std::string& name);

    double Evaluate(double c) const;

    Kind kind = kLambertian;
    double g1 = 0.8, g2 = -0.1, f = 0.85;
};

}  // namespace Welkin
