#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

// Adaptation of the eye to the sky's brightness (threshold-versus-intensity
// model of cone and rod vision): bright skies are seen by the cones, dark ones
// increasingly by the rods, which see no colour.
class ToneMapper {
public:
    static constexpr double kDisplayMaximum = 100.0;  // Ldmax, cd/m2

    // Threshold luminances (natural logarithms throughout).
    static double ConeThreshold(double luminance);
    static double RodThreshold(double luminance);
    // Scotopic luminance of an XYZ colour, never below 0.
    static double Scotopic(const Vector3& xyz);

    // Adapts to a world luminance given as XYZ in cd/m2, divided by brightness.
    void Adapt(const Vector3& adaptationXyz, double brightness);
    // Maps an XYZ colour in cd/m2 to display-relative XYZ. Rod vision adds an
    // achromatic, slightly blue 0.3 : 0.3 : 0.4 share (the night's blue shift).
    Vector3 Map(const Vector3& xyz) const;

    double GetRodScale() const { return rodScale; }      // mR
    double GetConeScale() const { return coneScale; }    // mP
    double GetK() const { return k; }

private:
    double rodScale = 1.0;
    double coneScale = 1.0;
    double k = 0.0;
};

}  // namespace Welkin
