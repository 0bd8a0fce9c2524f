/*
 * Maps a configured phase-function name to a kind and evaluates that scattering curve at a cosine.
 * FromConfiguration reads the name first, then the three Henyey-Greenstein parameters, each
 * starting from its member default.
 */
#include "atmosphere/PhaseFunction.h"

#include "atmosphere/Configuration.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
// This is (1 - g²) / (1 + g² - 2gc)^1.5. For g = 0.8 and c = 1 it gives 0.36 / 0.04^1.5 = 0.36 /
// 0.008 = 45, a strong forward peak.
double HenyeyGreenstein(double g, double c) { return (1.0 - g * g) / std::pow(1.0 + g * g - 2.0 * g * c, 1.5); }
}  // namespace

PhaseFunction::Kind PhaseFunction::KindOf(const std::string& name) {
    if (name == "anisotropic") return kAnisotropic;
    if (name == "lambertian") return kLambertian;
    if (name == "rayleigh") return kRayleigh;
    if (name == "henyey-greenstein") return kHenyeyGreenstein;
    return kIsotropic;
}

PhaseFunction PhaseFunction::FromConfiguration() {
    PhaseFunction p;
    std::string name = "lambertian";
    Configuration::Get("phase-function", name);
    p.kind = KindOf(name);
    Configuration::Get("henyey-greenstein-g1", p.g1);
    Configuration::Get("henyey-greenstein-g2", p.g2);
    Configuration::Get("henyey-greenstein-f", p.f);
    return p;
}

double PhaseFunction::Evaluate(double c) const {
    // Clamping keeps acos defined when rounding pushes a cosine just past ±1. For example,
    // 1.0000001 becomes 1, which gives phi = 0.
    c = std::clamp(c, -1.0, 1.0);
    switch (kind) {
        case kAnisotropic: return 1.0 + 0.2 * c;
        case kLambertian: {
            const double phi = std::acos(c);
            return (std::sin(phi) + (3.14159265358979 - phi) * c) * 8.3775804;
        }
        case kRayleigh: return 0.75 * (1.0 + c * c);
        // Two lobes mixed by f. With the defaults, 0.85 goes to a forward lobe (g1 = 0.8) and 0.15
        // to a slightly backward one (g2 = -0.1).
        case kHenyeyGreenstein: return f * HenyeyGreenstein(g1, c) + (1.0 - f) * HenyeyGreenstein(g2, c);
        case kIsotropic:
        default: return 1.0;
    }
}

}  // namespace Welkin
